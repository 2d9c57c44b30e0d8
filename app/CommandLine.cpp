#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}
}  // namespace

std::string Usage() {
  return "usage: helicopter-factory [options]\n"
         "  --help               show this text\n"
         "  --headless           no window, even where a display exists\n"
         "  --frames N           stop after N frames\n"
         "  --seconds S          stop after S simulated seconds\n"
         "  --data-dir DIR       the persistent data folder (save file, key-value store)\n"
         "  --seed N             the random seed\n"
         "  --scene INDEX|NAME   open this scene instead of the boot path\n"
         "  --boot-into SCENE    boot, then open SCENE (index or name) instead of the saved one;\n"
         "                       --boot-into CoinRunner plays the coin runner, the game on the template\n"
         "  --report FILE        write a JSON report at the end\n"
         "  --input FILE         replay a pointer script (see docs/pointer-script.md)\n"
         "  --assets DIR         read scenes and data from DIR instead of the installed assets\n"
         "  --screenshot FILE    window: write the last frame as a PNG (with --frames or --seconds)\n"
         "  --no-vsync           window: draw frames as fast as possible, for measuring\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        r.error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      const std::string* v = value("a number of frames");
      long n = 0;
      if (!v) return r;
      if (!ParseNumber(*v, n) || n < 0) return {o, "--frames needs a whole number of frames, not \"" + *v + "\""};
      o.frames = n;
    } else if (a == "--seconds") {
      const std::string* v = value("a number of seconds");
      if (!v) return r;
      double s = 0;
      if (!ParseNumber(*v, s) || !std::isfinite(s) || s < 0) return {o, "--seconds needs a number of seconds, not \"" + *v + "\""};
      o.seconds = s;
    } else if (a == "--data-dir") {
      const std::string* v = value("a folder");
      if (!v) return r;
      o.dataDir = *v;
    } else if (a == "--assets") {
      const std::string* v = value("a folder");
      if (!v) return r;
      o.assetsDir = *v;
    } else if (a == "--seed") {
      const std::string* v = value("a number");
      if (!v) return r;
      unsigned long long s = 0;
      if (!ParseNumber(*v, s)) return {o, "--seed needs a whole number, not \"" + *v + "\""};
      o.seed = s;
    } else if (a == "--scene") {
      const std::string* v = value("a build index or scene name");
      if (!v) return r;
      o.scene = *v;
    } else if (a == "--boot-into") {
      const std::string* v = value("a build index or scene name");
      if (!v) return r;
      o.bootInto = *v;
    } else if (a == "--input") {
      const std::string* v = value("a pointer script");
      if (!v) return r;
      o.input = *v;
    } else if (a == "--report") {
      const std::string* v = value("a file");
      if (!v) return r;
      o.report = *v;
    } else if (a == "--screenshot") {
      const std::string* v = value("a PNG file");
      if (!v) return r;
      o.screenshot = *v;
    } else if (a == "--no-vsync") {
      o.noVsync = true;
    } else {
      r.error = "unknown option \"" + a + "\"";
      return r;
    }
  }
  if (o.bootInto && o.scene) r.error = "--boot-into needs the boot scene, which --scene replaces: give one of them";
  if (o.screenshot && !o.frames && !o.seconds) r.error = "--screenshot needs --frames N or --seconds S: it saves the last frame";
  return r;
}

}  // namespace app
