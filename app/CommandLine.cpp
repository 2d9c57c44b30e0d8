/*
 * Turns the program's arguments into Options, or into one error text. A table holds each flag with
 * its value description and a setter; FindFlag looks words up in it. ParseCommandLine first lets
 * HelpOrVersion scan the whole line, then walks the words, finds each flag's value and runs its
 * setter, and at the end has Conflicts check the combination. The first problem stops the parse,
 * and an empty error string means success at every stage. Usage builds the help text apart from
 * the table.
 */
#include "app/CommandLine.h"

#include "platform/core/ParseNumber.h"

#include <cmath>
#include <functional>
#include <optional>
#include <set>

namespace app {

namespace {

using platform::ParseNumber;

// Splits at the first x, so "1280x720" gives 1280 and 720, while "1280x" leaves nothing to read as
// a height. Both sides must lie in 1 to 16384. On failure `out` may already hold a width, so
// callers pass a scratch value.
bool ParseResolution(const std::string& text, Resolution& out) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseNumber(text.substr(0, x), out.width) && ParseNumber(text.substr(x + 1), out.height) && out.width > 0 &&
         out.height > 0 && out.width <= 16384 && out.height <= 16384;
}

/// One flag: its name, what its value is (empty for a switch), and what it does with the value. The
/// setter returns an error, or "" when the value is good.
struct Flag {
  const char* name;
  // Also decides how the flag is parsed: an empty text means the next word is left alone.
  // Otherwise it completes the message "<flag> needs ...", so it has to read well there.
  const char* value;
  // Called with an empty string for a switch.
  std::function<std::string(Options&, const std::string&)> set;
};

// Bad("--frames", "a whole number of frames", "ten") gives: --frames needs a whole number of
// frames, not "ten".
std::string Bad(const char* flag, const char* needs, const std::string& value) {
  return std::string(flag) + " needs " + needs + ", not \"" + value + "\"";
}

const std::vector<Flag>& Flags() {
  // Built on the first call and kept until the program ends, so the pointers FindFlag hands out
  // stay valid. --help has to stay the first entry, because FindFlag returns entry 0 for -h.
  static const std::vector<Flag> flags = {
      {"--help", "", [](Options& o, const std::string&) { o.help = true; return std::string(); }},
      {"--version", "", [](Options& o, const std::string&) { o.version = true; return std::string(); }},
      {"--headless", "", [](Options& o, const std::string&) { o.headless = true; return std::string(); }},
      {"--frames", "a number of frames",
       [](Options& o, const std::string& v) {
         long n = 0;
         // A negative count does get this far: in "--frames -1" the second word is taken as the
         // value despite its dash. Zero is accepted.
         if (!ParseNumber(v, n) || n < 0) return Bad("--frames", "a whole number of frames", v);
         o.frames = n;
         return std::string();
       }},
      {"--seconds", "a number of seconds",
       [](Options& o, const std::string& v) {
         double s = 0;
         // The finite check is needed beside the sign check, since a NaN compares false with s < 0
         // and would pass it.
         if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) return Bad("--seconds", "a number of seconds", v);
         o.seconds = s;
         return std::string();
       }},
      {"--data-dir", "a folder", [](Options& o, const std::string& v) { o.dataDir = v; return std::string(); }},
      {"--assets", "a folder", [](Options& o, const std::string& v) { o.assetsDir = v; return std::string(); }},
      {"--seed", "a number",
       [](Options& o, const std::string& v) {
         unsigned long long s = 0;
         if (!ParseNumber(v, s)) return Bad("--seed", "a whole number", v);
         o.seed = s;
         return std::string();
       }},
      {"--scene", "a build index or scene name", [](Options& o, const std::string& v) { o.scene = v; return std::string(); }},
      {"--boot-into", "a build index or scene name",
       [](Options& o, const std::string& v) { o.bootInto = v; return std::string(); }},
      {"--input", "a pointer script", [](Options& o, const std::string& v) { o.input = v; return std::string(); }},
      {"--autoplay", "", [](Options& o, const std::string&) { o.autoplay = true; return std::string(); }},
      {"--reset-progress", "", [](Options& o, const std::string&) { o.resetProgress = true; return std::string(); }},
      {"--report", "a file (or - for standard output)",
       [](Options& o, const std::string& v) { o.report = v; return std::string(); }},
      {"--log-file", "a file",
       [](Options& o, const std::string& v) {
         // --report reads - as standard output; here it is refused, so no file of that name is
         // made.
         if (v == "-") return std::string("--log-file needs a file: the lines go to the terminal anyway");
         o.logFile = v;
         return std::string();
       }},
      {"--screenshot", "a PNG file", [](Options& o, const std::string& v) { o.screenshot = v; return std::string(); }},
      {"--no-vsync", "", [](Options& o, const std::string&) { o.noVsync = true; return std::string(); }},
      {"--fixed-step", "", [](Options& o, const std::string&) { o.fixedStep = true; return std::string(); }},
      {"--fullscreen", "", [](Options& o, const std::string&) { o.fullscreen = true; return std::string(); }},
      {"--resolution", "a size WIDTHxHEIGHT",
       [](Options& o, const std::string& v) {
         Resolution r;
         // Parsed into a local first, so a bad size leaves the options' resolution untouched.
         if (!ParseResolution(v, r)) return Bad("--resolution", "a size WIDTHxHEIGHT such as 1280x720", v);
         o.resolution = r;
         return std::string();
       }},
  };
  return flags;
}

const Flag* FindFlag(const std::string& name) {
  // The entry found carries the long name, so "-h=1" is reported as "--help takes no value".
  if (name == "-h") return &Flags()[0];
  for (const Flag& f : Flags())
    if (name == f.name) return &f;
  return nullptr;
}

/// Flags that cannot be given together, checked once the whole line is read.
std::string Conflicts(const Options& o) {
  if (o.help || o.version) return "";
  if (o.frames && o.seconds) return "--frames and --seconds both say when to stop: give one of them";
  if (o.bootInto && o.scene) return "--boot-into needs the boot scene, which --scene replaces: give one of them";
  if (o.autoplay && o.input) return "--autoplay and --input both drive the pointer: give one of them";
  if (o.headless) {
    // Names only the first match in this order: with --headless, --fullscreen and --no-vsync
    // together the message speaks of --fullscreen.
    const char* windowOnly = o.screenshot ? "--screenshot" : o.fullscreen ? "--fullscreen" : o.resolution ? "--resolution"
                             : o.noVsync ? "--no-vsync" : o.fixedStep ? "--fixed-step" : nullptr;
    if (windowOnly) return std::string(windowOnly) + " is for the window and cannot go with --headless";
  }
  // Comes after the headless check, so --headless with --screenshot is told that the two do not go
  // together, not that a frame count is needed.
  if (o.screenshot && !o.frames && !o.seconds) return "--screenshot needs --frames N or --seconds S: it saves the last frame";
  return "";
}

}  // namespace

// The text is written by hand and not drawn from Flags(), so a new flag, default or exit status
// has to be added here as well.
std::string Usage(const std::vector<std::string>& assetFolders) {
  std::string text =
      "usage: helicopter-factory [options]\n"
      "Plays in a window where there is a display, else headless. Options take their value as\n"
      "--name VALUE or --name=VALUE; -- ends the options.\n"
      "  --help, -h           show this text\n"
      "  --version            print the version\n"
      "  --headless           no window, even where a display exists\n"
      "  --frames N           stop after N frames\n"
      "  --seconds S          stop after S seconds (simulated headless; not with --frames)\n"
      "  --data-dir DIR       the save file and key-value store folder (made when missing)\n"
      "                       (default $XDG_DATA_HOME/helicopter-factory or ~/.local/share/helicopter-factory)\n"
      "  --reset-progress     start over: forget the save file and the stored progress (the sound\n"
      "                       setting stays)\n"
      "  --seed N             the random seed (default 0)\n"
      "  --scene INDEX|NAME   open this scene of the build instead of the boot scene\n"
      "  --boot-into SCENE    boot, then open SCENE (index or name) instead of the saved one;\n"
      "                       --boot-into CoinRunner plays the coin runner, the game on the template\n"
      "  --input FILE         replay a pointer script (docs/pointer-script.md)\n"
      "  --autoplay           the bot plays, through the pointer as a player would: it collects iron,\n"
      "                       feeds the factories, carries the boxes the board needs, sells, pays\n"
      "                       unlocks and buys upgrades; the run's invariants are checked (docs/cli.md)\n"
      "  --report FILE        write a JSON report at the end (docs/cli.md); - writes it to standard\n"
      "                       output and moves the progress lines to standard error\n"
      "  --log-file FILE      also write every line the run prints to FILE\n"
      "  --assets DIR         read build.json, scenes and data from DIR\n"
      "  --screenshot FILE    window: write the last frame as a PNG (needs --frames or --seconds)\n"
      "  --fullscreen         window: start full screen (F11 or Alt+Enter toggles it)\n"
      "  --resolution WxH     window: its size in screen points (default 1280x720, made smaller\n"
      "                       where the screen is smaller)\n"
      "  --no-vsync           window: no vsync; the engine paces frames to the target frame rate\n"
      "  --fixed-step         window: step 1/60 s of game time each frame, however long it takes, so\n"
      "                       a replayed script plays as headless (screenshot runs always do)\n"
      "Keys in the window: WASD or the arrow keys steer, as does dragging with the mouse or a finger;\n"
      "F11 or Alt+Enter toggles full screen; Escape opens the pause menu (where the game has one; else\n"
      "it quits), as does leaving the window; M switches the sound on and off.\n"
      "Ctrl+C, SIGTERM and SIGHUP stop the run as closing the window does: it saves, writes its report\n"
      "and exits with status 8.\n"
      "Exit status: 0 done, 1 data could not be loaded, 2 bad command line, 3 the data folder cannot be\n"
      "used or the save could not be written, 4 the report could not be written, 5 no screenshot, 6 the\n"
      "log file could not be written, 7 an invariant of the economy broke while the bot played,\n"
      "8 interrupted by a signal, 9 another copy of the game runs on the data folder.\n";
  // The folders are printed in the order given, so the caller must pass them in the order they are
  // searched. An empty list drops the whole section.
  if (!assetFolders.empty()) {
    text += "Without --assets the assets are looked for, in this order, in:\n";
    for (const std::string& folder : assetFolders) text += "  " + folder + "\n";
  }
  return text;
}

namespace {

/// --help or --version anywhere among the options (not as another flag's value): they win over
/// everything else on the line, errors included; --help over --version.
std::optional<Options> HelpOrVersion(const std::vector<std::string>& args) {
  Options o;
  // In "--seed --help" the second word is skipped as the seed's value, so no help is shown and the
  // parse later rejects it as a number. In "--seed=5 --help" the first word matches no flag name
  // as a whole, nothing is skipped, and help wins.
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") o.help = true;
    if (a == "--version") o.version = true;
    // A flag's value in the next word is no flag, whatever it looks like.
    if (const Flag* flag = FindFlag(a); flag && *flag->value) ++i;
  }
  if (o.help) o.version = false;
  if (o.help || o.version) return o;
  return std::nullopt;
}

}  // namespace

// When `error` is set, `options` may still hold what the flags before the mistake wrote, so read
// it only when the error is empty.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  if (std::optional<Options> wins = HelpOrVersion(args)) {
    // These options carry only the help or version mark; the other flags on the line are dropped
    // unread.
    r.options = *wins;
    return r;
  }
  Options& o = r.options;
  std::set<std::string> given;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only the first -- ends the options. Any word after it, a second -- included, is refused
    // below, so -- can only be the last word of a valid line.
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    // The size test comes before a[0], which turns away an empty word as well as a lone dash.
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      r.error = "unexpected argument \"" + a + "\": the game takes no file names, only options";
      return r;
    }
    // The first = splits the word, so "--input=a=b" has the value "a=b". Without one, substr takes
    // the whole word as the name.
    const auto equals = a.find('=');
    const std::string name = a.substr(0, equals);
    const Flag* flag = FindFlag(name);
    if (!flag) {
      r.error = "unknown option \"" + name + "\"";
      return r;
    }
    // Keyed by the table's name and not the typed word, so "--seed 1 --seed=2" counts as a repeat.
    if (!given.insert(flag->name).second) {
      r.error = std::string(flag->name) + " is given twice";
      return r;
    }
    std::string value;
    if (!*flag->value) {
      // Looks for the sign itself, so "--headless=" is refused too, though nothing follows it.
      if (equals != std::string::npos) {
        r.error = std::string(flag->name) + " takes no value";
        return r;
      }
    } else if (equals != std::string::npos) {
      value = a.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // Taken whatever it looks like: "--data-dir --headless" names a folder "--headless".
      // HelpOrVersion skips words by the same rule, and the two must agree on which words are
      // values.
      value = args[++i];
    } else {
      r.error = std::string(flag->name) + " needs " + flag->value;
      return r;
    }
    // Catches "--data-dir=" and an empty quoted word. Setters for folders and files store any
    // text, so they would not notice.
    if (*flag->value && value.empty()) {
      r.error = std::string(flag->name) + " needs " + flag->value + ", not an empty value";
      return r;
    }
    r.error = flag->set(o, value);
    if (!r.error.empty()) return r;
  }
  // Runs after the last word, so the order in which two clashing flags were typed makes no
  // difference.
  r.error = Conflicts(o);
  return r;
}

}  // namespace app
