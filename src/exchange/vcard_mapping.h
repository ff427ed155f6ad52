// The vCard properties of the fields that both directions share, the
// writer (vcard_writer.cpp) and the reader (vcard_reader.cpp): the home and
// the work address, and the spouse and the three Others.
#pragma once

#include <array>

#include "data/record.h"

namespace tellara::vcard_map {

// The fields of one address, home or work.
struct Address {
  const char* type;  // the TYPE the card gives it
  Field street1, street2, city, state, zip, phone, fax, emailOther;
  const char* otherProperty;  // Email/Other text that is neither an e-mail address nor a number
  // The properties written for it: the address, phone, fax, and Email/Other
  // as an e-mail address or a cell phone number.
  const char *adr, *voice, *faxLine, *email, *cell;
};
inline constexpr Address kAddresses[] = {
    {"home", Field::homeStreet1, Field::homeStreet2, Field::homeCity, Field::homeState,
     Field::homeZip, Field::homePhone, Field::homeFax, Field::homeEmailOther,
     "X-TELLARA-HOME-OTHER", "ADR;TYPE=home", "TEL;TYPE=home,voice", "TEL;TYPE=home,fax",
     "EMAIL;TYPE=home", "TEL;TYPE=home,cell;X-TELLARA-FIELD=emailOther"},
    {"work", Field::workStreet1, Field::workStreet2, Field::workCity, Field::workState,
     Field::workZip, Field::workPhone, Field::workFax, Field::workEmailOther,
     "X-TELLARA-WORK-OTHER", "ADR;TYPE=work", "TEL;TYPE=work,voice", "TEL;TYPE=work,fax",
     "EMAIL;TYPE=work", "TEL;TYPE=work,cell;X-TELLARA-FIELD=emailOther"},
};

// The spouse and the three others: their names and birthdays. The index of
// a relative's birthday in kRecordDates is its index here plus 2.
struct Relative {
  Field name;
  const char* related;           // the RELATED a name travels as (with the Other's number)
  const char* placeholder;       // what the record form stores for a birthday without a name
  const char* nameProperty;      // where the placeholder travels
  const char* birthdayProperty;  // where the birthday travels
};
inline constexpr std::array<Relative, 4> kRelatives = {{
    {Field::spouseName, "RELATED;TYPE=spouse;VALUE=text", "{Spouse}", "X-TELLARA-SPOUSE",
     "X-TELLARA-SPOUSE-BDAY"},
    {Field::other1Name, "RELATED;TYPE=kin;VALUE=text;X-TELLARA-OTHER=1", "{Other 1}",
     "X-TELLARA-OTHER1", "X-TELLARA-OTHER1-BDAY"},
    {Field::other2Name, "RELATED;TYPE=kin;VALUE=text;X-TELLARA-OTHER=2", "{Other 2}",
     "X-TELLARA-OTHER2", "X-TELLARA-OTHER2-BDAY"},
    {Field::other3Name, "RELATED;TYPE=kin;VALUE=text;X-TELLARA-OTHER=3", "{Other 3}",
     "X-TELLARA-OTHER3", "X-TELLARA-OTHER3-BDAY"},
}};
inline constexpr const Relative& kSpouse = kRelatives[0];
inline constexpr const char* kOtherPlace = "X-TELLARA-OTHER";  // the parameter of an Other's number
// The parameter that marks a number TELLARA wrote from Email/Other (as a
// cell phone), so that it goes back there and not into a phone field.
inline constexpr const char* kFieldParam = "X-TELLARA-FIELD";
inline constexpr const char* kEmailOtherField = "emailOther";

}  // namespace tellara::vcard_map
