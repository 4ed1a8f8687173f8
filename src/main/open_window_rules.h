// The pure rules of vemso_open_window and vemso_open_app_window: the address they accept,
// the label a new window gets and the limits of its size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "platform/url/url.h"
#include "src/main/window_control_rules.h"

namespace vemso::shell {

// The replies of the address rule, which differ between the two commands.
struct AddressRuleTexts {
  std::string_view no_panel_address;
  std::string_view bad_address;
  std::string_view foreign_host;
};

inline constexpr AddressRuleTexts kOpenWindowTexts{"vemso_open_window: no panel address",
                                                    "vemso_open_window: bad address",
                                                    "vemso_open_window: foreign host refused"};
inline constexpr AddressRuleTexts kOpenAppWindowTexts{"vemso_open_app_window: no panel address", "bad address",
                                                       "foreign host refused"};

struct AcceptedAddress {
  platform::url::Url address;
  platform::url::Url panel;  // the panel address as the parser wrote it
};

// `url` parsed without a base, accepted only when its scheme is "https" and its host is the
// panel address's host (both as the parser normalised them); port, path and the rest are not
// looked at. The error is one of `texts`.
platform::Result<AcceptedAddress> accept_panel_host_address(std::string_view url, std::string_view panel_address,
                                                            const AddressRuleTexts& texts);

inline constexpr std::string_view kDefaultOpenedLabel = "vemso-game";
inline constexpr std::size_t kMaxLabelLength = 48;

// Keeps A-Z, a-z, 0-9, "_" and "-" of `label`, at most the first 48 of them; nothing kept
// (or no label) gives "vemso-game". A page's label is never used unfiltered.
std::string window_label_from(const std::optional<std::string>& label);

// "ومسو", the product family's name.
inline constexpr std::string_view kDefaultOpenedTitle = "\u0648\u0645\u0633\u0648";

inline constexpr SizeLimits kOpenWindowLimits{1280, 800, 480, 360, 7680, 4320};

}  // namespace vemso::shell
