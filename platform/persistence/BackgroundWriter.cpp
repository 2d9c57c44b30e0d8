#include "platform/persistence/BackgroundWriter.h"

#include "platform/persistence/Files.h"

namespace platform {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// The browser build has no threads: each write is done as it is handed in, into the page's memory,
// which the page then copies to its lasting storage without holding up the frame.
constexpr bool kOwnThread = false;
#else
constexpr bool kOwnThread = true;
#endif

std::string KeyOf(const std::filesystem::path& path) { return path.lexically_normal().string(); }
}  // namespace

/// Three buffers take turns: the caller's, `waiting` (the text in line) and `written` (the text on its
/// way to the disk, then the spare that the next text in line is swapped with).
class BackgroundWriter::Slot {
 public:
  explicit Slot(const std::filesystem::path& path) : file(path) {}

  /// Used by the writing side only.
  PreparedFile file;
  std::string waiting;
  uint64_t waitingNumber = 0;
  /// In line, with `waiting` holding its text.
  bool queued = false;
  /// Touched by the writing side alone while it writes the slot.
  std::string written;
  uint64_t placed = 0;
  Outcome outcome;
};

BackgroundWriter::BackgroundWriter() = default;

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  if (thread_.joinable()) thread_.join();
}

BackgroundWriter::Slot* BackgroundWriter::Find(const std::filesystem::path& path) const {
  const auto it = slots_.find(KeyOf(path));
  return it == slots_.end() ? nullptr : it->second.get();
}

BackgroundWriter::Slot& BackgroundWriter::SlotOf(const std::filesystem::path& path) {
  std::unique_ptr<Slot>& slot = slots_[KeyOf(path)];
  if (!slot) {
    slot = std::make_unique<Slot>(path.lexically_normal());
    order_.reserve(slots_.size());
    // The writing side's names too: nothing of them is left for the first write to make.
    slot->file.Prepare(true);
  }
  return *slot;
}

BackgroundWriter::Slot& BackgroundWriter::Prepare(const std::filesystem::path& path, std::size_t textCapacity) {
  std::lock_guard lock(mutex_);
  Slot& slot = SlotOf(path);
  slot.waiting.reserve(textCapacity);
  if (writing_ != &slot) slot.written.reserve(textCapacity);
  // Started with the first path prepared: most engines (tests, tools) never write in the background.
  if (kOwnThread && !thread_.joinable()) thread_ = std::thread(&BackgroundWriter::Run, this);
  return slot;
}

uint64_t BackgroundWriter::Write(Slot& slot, std::string& text) {
  std::unique_lock lock(mutex_);
  const uint64_t number = ++handedIn_;
  slot.waiting.swap(text);
  slot.waitingNumber = number;
  if (!slot.queued) {
    slot.queued = true;
    order_.push_back(&slot);
  }
  if (!kOwnThread) {
    while (!order_.empty()) WriteNext(lock);
    return number;
  }
  lock.unlock();
  work_.notify_one();
  return number;
}

uint64_t BackgroundWriter::Write(const std::filesystem::path& path, std::string text) {
  return Write(Prepare(path), text);
}

void BackgroundWriter::Wait(Slot& slot) {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return !slot.queued && writing_ != &slot; });
}

void BackgroundWriter::Wait(const std::filesystem::path& path) {
  Slot* slot = nullptr;
  {
    std::lock_guard lock(mutex_);
    slot = Find(path);
  }
  if (slot) Wait(*slot);  // else nothing was ever handed in for it
}

void BackgroundWriter::WaitForAll() {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return order_.empty() && !writing_; });
}

void BackgroundWriter::WaitUntilPlaced(Slot& slot, uint64_t number) {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return slot.placed >= number; });
}

void BackgroundWriter::WaitUntilPlaced(const std::filesystem::path& path, uint64_t number) {
  Slot* slot = nullptr;
  {
    std::lock_guard lock(mutex_);
    slot = &SlotOf(path);
  }
  WaitUntilPlaced(*slot, number);
}

BackgroundWriter::Outcome BackgroundWriter::Latest(const Slot& slot) const {
  std::lock_guard lock(mutex_);
  return slot.outcome;
}

BackgroundWriter::Outcome BackgroundWriter::Latest(const std::filesystem::path& path) const {
  std::lock_guard lock(mutex_);
  const Slot* slot = Find(path);
  return slot ? slot->outcome : Outcome{};
}

uint64_t BackgroundWriter::HandedIn() const {
  std::lock_guard lock(mutex_);
  return handedIn_;
}

void BackgroundWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stopping_ || !order_.empty(); });
    if (order_.empty()) return;  // stopping, and everything handed in is written
    WriteNext(lock);
  }
}

void BackgroundWriter::WriteNext(std::unique_lock<std::mutex>& lock) {
  Slot& slot = *order_.front();
  order_.erase(order_.begin());
  slot.queued = false;
  slot.written.swap(slot.waiting);
  writing_ = &slot;
  Outcome outcome;
  outcome.number = slot.waitingNumber;
  lock.unlock();
  outcome.replacedFile = Files::Exists(slot.file.Path());
  outcome.ok = slot.file.Write(slot.written, true, false, &outcome.why);
  lock.lock();
  slot.placed = outcome.number;  // a failed write counts too: waiting longer would not place it
  finished_.notify_all();
  lock.unlock();
  slot.file.SyncFolder();
  lock.lock();
  slot.outcome = std::move(outcome);
  writing_ = nullptr;
  finished_.notify_all();
}

}  // namespace platform
