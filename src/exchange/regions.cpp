// The table of the regions named in full and their codes, and the lookup.
#include "exchange/regions.h"

#include <algorithm>

#include "core/text.h"
#include "platform/cp437.h"

namespace tellara {
namespace {

// The US states, the District of Columbia and the territories, and the
// Canadian provinces and territories, as they are spelt in full.
struct Region {
  const char* name;  // upper case, without accents
  const char* code;
};
constexpr Region kRegions[] = {
    {"ALABAMA", "AL"},
    {"ALASKA", "AK"},
    {"ARIZONA", "AZ"},
    {"ARKANSAS", "AR"},
    {"CALIFORNIA", "CA"},
    {"COLORADO", "CO"},
    {"CONNECTICUT", "CT"},
    {"DELAWARE", "DE"},
    {"DISTRICT OF COLUMBIA", "DC"},
    {"FLORIDA", "FL"},
    {"GEORGIA", "GA"},
    {"HAWAII", "HI"},
    {"IDAHO", "ID"},
    {"ILLINOIS", "IL"},
    {"INDIANA", "IN"},
    {"IOWA", "IA"},
    {"KANSAS", "KS"},
    {"KENTUCKY", "KY"},
    {"LOUISIANA", "LA"},
    {"MAINE", "ME"},
    {"MARYLAND", "MD"},
    {"MASSACHUSETTS", "MA"},
    {"MICHIGAN", "MI"},
    {"MINNESOTA", "MN"},
    {"MISSISSIPPI", "MS"},
    {"MISSOURI", "MO"},
    {"MONTANA", "MT"},
    {"NEBRASKA", "NE"},
    {"NEVADA", "NV"},
    {"NEW HAMPSHIRE", "NH"},
    {"NEW JERSEY", "NJ"},
    {"NEW MEXICO", "NM"},
    {"NEW YORK", "NY"},
    {"NORTH CAROLINA", "NC"},
    {"NORTH DAKOTA", "ND"},
    {"OHIO", "OH"},
    {"OKLAHOMA", "OK"},
    {"OREGON", "OR"},
    {"PENNSYLVANIA", "PA"},
    {"RHODE ISLAND", "RI"},
    {"SOUTH CAROLINA", "SC"},
    {"SOUTH DAKOTA", "SD"},
    {"TENNESSEE", "TN"},
    {"TEXAS", "TX"},
    {"UTAH", "UT"},
    {"VERMONT", "VT"},
    {"VIRGINIA", "VA"},
    {"WASHINGTON", "WA"},
    {"WEST VIRGINIA", "WV"},
    {"WISCONSIN", "WI"},
    {"WYOMING", "WY"},
    {"AMERICAN SAMOA", "AS"},
    {"GUAM", "GU"},
    {"NORTHERN MARIANA ISLANDS", "MP"},
    {"PUERTO RICO", "PR"},
    {"U.S. VIRGIN ISLANDS", "VI"},
    {"US VIRGIN ISLANDS", "VI"},
    {"ALBERTA", "AB"},
    {"BRITISH COLUMBIA", "BC"},
    {"MANITOBA", "MB"},
    {"NEW BRUNSWICK", "NB"},
    {"NEWFOUNDLAND AND LABRADOR", "NL"},
    {"NEWFOUNDLAND", "NL"},
    {"NOVA SCOTIA", "NS"},
    {"ONTARIO", "ON"},
    {"PRINCE EDWARD ISLAND", "PE"},
    {"QUEBEC", "QC"},
    {"SASKATCHEWAN", "SK"},
    {"NORTHWEST TERRITORIES", "NT"},
    {"NUNAVUT", "NU"},
    {"YUKON", "YT"},
};

}  // namespace

std::string RegionCode(std::string_view name) {
  const std::string cp437 = platform::Utf8ToCp437(Trim(name));
  // A code already, perhaps with points: "ny", "N.Y.".
  std::string letters = cp437;
  letters.erase(
      std::remove_if(letters.begin(), letters.end(), [](char c) { return c == '.' || c == ' '; }),
      letters.end());
  const auto asciiLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (letters.size() == 2 && asciiLetter(letters[0]) && asciiLetter(letters[1])) {
    return UpperCase(letters);
  }
  // A name: without accents and in capitals ("Québec" is QUEBEC), blanks single.
  std::string plain;
  for (unsigned char c : cp437) {
    const char ascii = platform::Cp437ToAscii(c);
    if (ascii == ' ' && (plain.empty() || plain.back() == ' ')) continue;
    plain += ascii;
  }
  plain = UpperCase(TrimRight(plain));
  for (const Region& region : kRegions) {
    if (plain == region.name) return region.code;
  }
  return "";
}

}  // namespace tellara
