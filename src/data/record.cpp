/*
 * Reads and writes contact fields in place, through one table that gives each field number its
 * offset and width. Raw, View and Set find their bytes there, and Get copies what View trims.
 * StoreTypedText stores one typed field; FillPlaceholders has to run after the fields are stored,
 * because it reads months and names back from the record.
 */
#include "data/record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tellara {

// The program-wide values data/record.h declares.
ContactRecord recordBuffer;

// Each offset is the previous offset plus the previous width, and the last field ends at 568 + 4 =
// 572, the record length. IsDeleted reads byte 25 directly, so lastName has to stay at that
// offset.
const std::array<FieldLayout, kFieldCount + 1> kRecordLayout = {{
    {"", 0, 0},
    {"title", 0, 5},
    {"firstMiddle", 5, 20},
    {"lastName", 25, 15},
    {"who", 40, 25},
    {"birthMonth", 65, 2},
    {"birthDay", 67, 2},
    {"birthYear", 69, 4},
    {"annivMonth", 73, 2},
    {"annivDay", 75, 2},
    {"annivYear", 77, 4},
    {"nickname", 81, 10},
    {"company", 91, 25},
    {"job", 116, 15},
    {"homeStreet1", 131, 30},
    {"homeStreet2", 161, 30},
    {"homeCity", 191, 15},
    {"homeState", 206, 2},
    {"homeZip", 208, 10},
    {"homePhone", 218, 14},
    {"homeFax", 232, 14},
    {"homeEmailOther", 246, 30},
    {"workStreet1", 276, 30},
    {"workStreet2", 306, 30},
    {"workCity", 336, 15},
    {"workState", 351, 2},
    {"workZip", 353, 10},
    {"workPhone", 363, 14},
    {"workFax", 377, 14},
    {"workEmailOther", 391, 30},
    {"spouseName", 421, 15},
    {"spouseBirthMonth", 436, 2},
    {"spouseBirthDay", 438, 2},
    {"spouseBirthYear", 440, 4},
    {"other1Name", 444, 15},
    {"other1BirthMonth", 459, 2},
    {"other1BirthDay", 461, 2},
    {"other1BirthYear", 463, 4},
    {"other2Name", 467, 15},
    {"other2BirthMonth", 482, 2},
    {"other2BirthDay", 484, 2},
    {"other2BirthYear", 486, 4},
    {"other3Name", 490, 15},
    {"other3BirthMonth", 505, 2},
    {"other3BirthDay", 507, 2},
    {"other3BirthYear", 509, 4},
    {"remarks", 513, 55},
    {"codes", 568, 4},
}};

std::string ContactRecord::Raw(Field f) const {
  const FieldLayout& at = kRecordLayout[FieldNumber(f)];
  return bytes.substr(static_cast<size_t>(at.offset), static_cast<size_t>(at.width));
}

std::string ContactRecord::Get(Field f) const {
  return std::string(View(f));
}

// The view points into bytes, so it must not outlive the record or a replacement of its string.
std::string_view ContactRecord::View(Field f) const {
  const FieldLayout& at = kRecordLayout[FieldNumber(f)];
  const char* text = bytes.data() + at.offset;
  size_t end = static_cast<size_t>(at.width);
  // Most fields end in blanks, or are blank: eight at a time, then one by one.
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020ull;
  // Testing the length first keeps the eight-byte read inside the field. A width of 20 holding
  // "John Q" drops to 12, stops because bytes 4 to 11 contain the Q, and the next loop brings it
  // to 6.
  for (std::uint64_t word = 0;
       end >= 8 && (std::memcpy(&word, text + end - 8, 8), word == kEightBlanks);) {
    end -= 8;
  }
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string_view(text, end);
}

// Copy and fill together write exactly the field's width, so neighbouring fields stay untouched;
// an empty text blanks the field.
void ContactRecord::Set(Field f, std::string_view text) {
  const FieldLayout& at = kRecordLayout[FieldNumber(f)];
  const size_t width = static_cast<size_t>(at.width);
  const size_t kept = std::min(text.size(), width);
  char* field = bytes.data() + at.offset;
  std::copy_n(text.data(), kept, field);
  std::fill(field + kept, field + width, ' ');
}

bool IsDatePart(int i) {
  for (const DateFields& date : kRecordDates) {
    if (i == FieldNumber(date.month) || i == FieldNumber(date.day) || i == FieldNumber(date.year)) {
      return true;
    }
  }
  return false;
}

void StoreTypedText(ContactRecord& record, Field f, std::string_view text) {
  const int i = FieldNumber(f);
  // These ranges depend on the order of Field: homeState to homeFax, then workState to workFax.
  const bool upperCased = (i >= 17 && i <= 20) || (i >= 25 && i <= 28);
  // For an all-blank text the search gives npos, which min cuts to the text's size, leaving it
  // empty.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  if (upperCased) {
    record.Set(f, UpperCase(text));
  } else {
    record.Set(f, text);
  }
}

void FillPlaceholders(ContactRecord& record) {
  struct Placeholder {
    Field name;
    Field month1;
    Field month2;
    const char* text;
  };
  // Only the spouse has two months to test; the others repeat theirs so that one loop serves all
  // four.
  static constexpr Placeholder kPlaceholders[] = {
      {Field::spouseName, Field::spouseBirthMonth, Field::annivMonth, "{Spouse}"},
      {Field::other1Name, Field::other1BirthMonth, Field::other1BirthMonth, "{Other 1}"},
      {Field::other2Name, Field::other2BirthMonth, Field::other2BirthMonth, "{Other 2}"},
      {Field::other3Name, Field::other3BirthMonth, Field::other3BirthMonth, "{Other 3}"},
  };
  for (const Placeholder& p : kPlaceholders) {
    const bool dated =
        NumericValue(record.Raw(p.month1)) > 0 || NumericValue(record.Raw(p.month2)) > 0;
    if (dated && record.Get(p.name).empty()) record.Set(p.name, p.text);
  }
}

void ResetRecordState() {
  recordBuffer = ContactRecord{};
}

}  // namespace tellara
