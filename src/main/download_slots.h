// The two download slots: each one lock around at most one pending download.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>

namespace vemso::shell {

struct PendingDownload {
  std::optional<std::filesystem::path> path;  // absent when the slot holds no download
  uint64_t total = 0;                         // as the page announced it; 0 = not announced
  uint64_t written = 0;
};

// A lock with a poisoned flag (set when a holder failed while holding it) around one download.
struct DownloadSlot {
  std::mutex lock;
  bool poisoned = false;
  PendingDownload pending;
};

// Two distinct types, so that managed state keeps one of each.
struct UpdateSlot : DownloadSlot {};
struct FeltomSlot : DownloadSlot {};

}  // namespace vemso::shell
