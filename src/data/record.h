// One contact: 47 fixed-width, blank-filled text fields laid end to end in a
// 572-byte record, exactly as zeb.dat stores it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/text.h"

namespace tellara {

inline constexpr int kRecordLength = 572;    // bytes of one record in zeb.dat and zeb.bak
inline constexpr int kFieldCount = 47;       // fields of a record, also the fields of its form
inline constexpr char deletedMark = '\x7F';  // first byte of lastName of a deleted record

// The fields in record order; the number is also the field's number on the
// record form.
enum class Field : int {
  title = 1,
  firstMiddle,
  lastName,
  who,
  birthMonth,
  birthDay,
  birthYear,
  annivMonth,
  annivDay,
  annivYear,
  nickname,
  company,
  job,
  homeStreet1,
  homeStreet2,
  homeCity,
  homeState,
  homeZip,
  homePhone,
  homeFax,
  homeEmailOther,
  workStreet1,
  workStreet2,
  workCity,
  workState,
  workZip,
  workPhone,
  workFax,
  workEmailOther,
  spouseName,
  spouseBirthMonth,
  spouseBirthDay,
  spouseBirthYear,
  other1Name,
  other1BirthMonth,
  other1BirthDay,
  other1BirthYear,
  other2Name,
  other2BirthMonth,
  other2BirthDay,
  other2BirthYear,
  other3Name,
  other3BirthMonth,
  other3BirthDay,
  other3BirthYear,
  remarks,
  codes,
};

// Where a field lies in the record.
struct FieldLayout {
  const char* name;
  int offset;
  int width;
};
// The layout of fields 1 to 47; element 0 is unused.
extern const std::array<FieldLayout, kFieldCount + 1> kRecordLayout;

inline int FieldNumber(Field f) {
  return static_cast<int>(f);
}
inline Field FieldAt(int number) {
  return static_cast<Field>(number);
}

// A record as its 572 bytes. A new record is all blanks.
struct ContactRecord {
  std::string bytes = std::string(kRecordLength, ' ');

  // The field's bytes as stored, full width.
  std::string Raw(Field f) const;
  // The field's text without trailing blanks, as readers show and compare it.
  std::string Get(Field f) const;
  // The same text as a view into the record, for passes that copy nothing.
  std::string_view View(Field f) const;
  // Stores `text` left-justified, blank-filled and cut to the field's width.
  void Set(Field f, std::string_view text);
  // The record is marked deleted (its last name begins with the deleted mark).
  bool IsDeleted() const { return bytes[25] == deletedMark; }

  bool operator==(const ContactRecord&) const = default;
};

// The six dates of a record: the fields of month, day and year.
struct DateFields {
  Field month;
  Field day;
  Field year;
};
inline constexpr std::array<DateFields, 6> kRecordDates = {{
    {Field::birthMonth, Field::birthDay, Field::birthYear},
    {Field::annivMonth, Field::annivDay, Field::annivYear},
    {Field::spouseBirthMonth, Field::spouseBirthDay, Field::spouseBirthYear},
    {Field::other1BirthMonth, Field::other1BirthDay, Field::other1BirthYear},
    {Field::other2BirthMonth, Field::other2BirthDay, Field::other2BirthYear},
    {Field::other3BirthMonth, Field::other3BirthDay, Field::other3BirthYear},
}};

// True when the date whose month part is `month` is present (its month reads
// as a number other than 0).
inline bool DatePresent(std::string_view month) {
  return NumericValue(month) != 0;
}

// Whether field number i (1 to 47) is a part of one of the six dates.
bool IsDatePart(int i);
// Stores a text typed for field `f` (no date part) as the record form
// stores it: leading blanks removed, and upper-cased in the state, zip,
// phone and fax fields of both addresses.
void StoreTypedText(ContactRecord& record, Field f, std::string_view text);
// Names the people a date is given for but no name: "{Spouse}" when there
// is a spouse's birthday or an anniversary, "{Other 1}" to "{Other 3}" for
// the others' birthdays.
void FillPlaceholders(ContactRecord& record);

extern ContactRecord recordBuffer;  // the record the form, the picker and the viewer work on

void ResetRecordState();

}  // namespace tellara
