// The application's local frontend, compiled in: a lookup table of Brotli-compressed assets.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vemso::config {

struct EmbeddedAsset {
  std::string_view key;                 // "/index.html": the path below the frontend folder
  std::span<const unsigned char> data;  // Brotli-compressed
};

class EmbeddedAssetSet {
 public:
  // The set the build made from the frontend folder.
  static EmbeddedAssetSet built_in();

  explicit EmbeddedAssetSet(std::vector<EmbeddedAsset> assets) : assets_(std::move(assets)) {}

  // The asset whose key equals `key` byte for byte, decompressed into a new buffer.
  std::optional<std::string> get(std::string_view key) const;
  const std::vector<EmbeddedAsset>& list() const { return assets_; }
  // Content-security hashes: the global ones then the page's own; none in this build.
  std::vector<std::string_view> csp_hashes(std::string_view page_key) const;

 private:
  std::vector<EmbeddedAsset> assets_;
};

}  // namespace vemso::config
