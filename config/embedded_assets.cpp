/*
 * Serves the compiled-in frontend. built_in makes a table whose entries view static Brotli bytes,
 * and get finds an entry by key and decompresses it anew on every call, with no cache in between.
 */
#include "config/embedded_assets.h"

#include <brotli/decode.h>

#include <cstddef>

namespace vemso::embedded {
extern const unsigned char fallback_page_br[];
extern const std::size_t fallback_page_br_size;
}  // namespace vemso::embedded

namespace vemso::config {

namespace {

std::optional<std::string> brotli_decompress(std::span<const unsigned char> in) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return std::nullopt;
  std::string out;
  size_t avail_in = in.size();
  const uint8_t* next_in = in.data();
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  // The whole input is offered at once, so a request for more input means the data is cut short;
  // it ends the loop and counts as failure.
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    uint8_t buf[4096];
    size_t avail_out = sizeof buf;
    uint8_t* next_out = buf;
    result = BrotliDecoderDecompressStream(state, &avail_in, &next_in, &avail_out, &next_out, nullptr);
    // avail_out is the space left over, so only bytes written are kept: a 472-byte page leaves
    // 3624 free.
    out.append(reinterpret_cast<const char*>(buf), sizeof buf - avail_out);
  }
  // Released before the result is tested, so both return paths free the decoder.
  BrotliDecoderDestroyInstance(state);
  if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
  return out;
}

}  // namespace

EmbeddedAssetSet EmbeddedAssetSet::built_in() {
  return EmbeddedAssetSet({{"/index.html", {embedded::fallback_page_br, embedded::fallback_page_br_size}}});
}

std::optional<std::string> EmbeddedAssetSet::get(std::string_view key) const {
  for (const auto& asset : assets_) {
    // A failed decompression also yields nullopt, so callers cannot tell it from an unknown key.
    if (asset.key == key) return brotli_decompress(asset.data);
  }
  return std::nullopt;
}

std::vector<std::string_view> EmbeddedAssetSet::csp_hashes(std::string_view) const { return {}; }

}  // namespace vemso::config
