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

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  if (thread_.joinable()) thread_.join();
}

uint64_t BackgroundWriter::Write(const std::filesystem::path& path, std::string text) {
  std::unique_lock lock(mutex_);
  const std::string key = KeyOf(path);
  const uint64_t number = ++handedIn_;
  auto [it, added] = waiting_.try_emplace(key);
  it->second = Job{std::move(text), number};
  if (added) order_.push_back(key);
  if (!kOwnThread) {
    while (!order_.empty()) WriteNext(lock);
    return number;
  }
  // Started with the first write: most engines (tests, tools) never write in the background.
  if (!thread_.joinable()) thread_ = std::thread(&BackgroundWriter::Run, this);
  lock.unlock();
  work_.notify_one();
  return number;
}

void BackgroundWriter::Wait(const std::filesystem::path& path) {
  const std::string key = KeyOf(path);
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return !waiting_.count(key) && writing_ != key; });
}

void BackgroundWriter::WaitForAll() {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return waiting_.empty() && !writing_; });
}

void BackgroundWriter::WaitUntilPlaced(const std::filesystem::path& path, uint64_t number) {
  const std::string key = KeyOf(path);
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] {
    const auto it = placed_.find(key);
    return it != placed_.end() && it->second >= number;
  });
}

BackgroundWriter::Outcome BackgroundWriter::Latest(const std::filesystem::path& path) const {
  std::lock_guard lock(mutex_);
  const auto it = outcomes_.find(KeyOf(path));
  return it == outcomes_.end() ? Outcome{} : it->second;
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
  const std::string key = std::move(order_.front());
  order_.pop_front();
  Job job = std::move(waiting_.at(key));
  waiting_.erase(key);
  writing_ = key;
  lock.unlock();
  Outcome outcome;
  outcome.number = job.number;
  outcome.replacedFile = Files::Exists(key);
  outcome.ok = Files::PlaceKeepingPrevious(key, job.text, &outcome.why);
  lock.lock();
  placed_[key] = job.number;  // a failed write counts too: waiting longer would not place it
  finished_.notify_all();
  lock.unlock();
  if (outcome.ok) Files::SyncFolderOf(key);
  lock.lock();
  outcomes_[key] = std::move(outcome);
  writing_.reset();
  finished_.notify_all();
}

}  // namespace platform
