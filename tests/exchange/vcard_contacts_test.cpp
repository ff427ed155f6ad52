// Cards into records: the examples of the vCard RFCs and the shapes phones
// and services write (2.1 with quoted-printable and CHARSET, 3.0 with TYPE
// lists and Apple's labelled items, 4.0 with RELATED and ANNIVERSARY), the
// fields they land in and the report lines; and records out as cards.
#include "exchange/vcard_contacts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "platform/cp437.h"

namespace tellara {
namespace {

// The fields a record holds, by name, in UTF-8.
std::map<std::string, std::string> Held(const ContactRecord& record) {
  std::map<std::string, std::string> held;
  for (int i = 1; i <= kFieldCount; ++i) {
    const std::string value = record.Get(FieldAt(i));
    if (!value.empty()) held[FieldName(FieldAt(i))] = platform::Cp437ToUtf8AllGlyphs(value);
  }
  return held;
}

struct CardCase {
  const char* what;
  const char* card;
  std::map<std::string, std::string> fields;
  std::vector<std::string> notes;
};

void ExpectCards(const std::vector<CardCase>& cases) {
  for (const CardCase& c : cases) {
    const ContactsRead read = ReadContacts(c.card);
    ASSERT_EQ(read.problem, "") << c.what;
    ASSERT_EQ(read.contacts.size(), 1u) << c.what;
    EXPECT_EQ(Held(read.contacts[0].record), c.fields) << c.what;
    EXPECT_EQ(read.contacts[0].notes, c.notes) << c.what;
  }
}

TEST(VcardContacts, TheExamplesOfTheRfcs) {
  ExpectCards({
      {"RFC 6350: version 4.0, a date without a year, tel: URIs",
       R"(BEGIN:VCARD
VERSION:4.0
FN:Simon Perreault
N:Perreault;Simon;;;ing. jr,M.Sc.
BDAY:--0203
ANNIVERSARY:20090808T1430-0500
GENDER:M
ORG;TYPE=work:Viagenie
ADR;TYPE=work:;Suite D2-630;2875 Laurier;
 Quebec;QC;G1V 2M2;Canada
TEL;VALUE=uri;TYPE="work,voice";PREF=1:tel:+1-418-656-9254;ext=102
TEL;VALUE=uri;TYPE="work,cell,voice,video,text":tel:+1-418-262-6501
EMAIL;TYPE=work:simon.perreault@viagenie.ca
KEY;TYPE=work;VALUE=uri:
 http://www.viagenie.ca/simon.perreault/simon.asc
URL;TYPE=home:http://nomis80.org
END:VCARD
)",
       {{"lastName", "Perreault"},
        {"firstMiddle", "Simon"},
        {"birthMonth", "02"},
        {"birthDay", "03"},
        {"annivMonth", "08"},
        {"annivDay", "08"},
        {"annivYear", "2009"},
        {"company", "Viagenie"},
        {"workStreet1", "2875 Laurier"},
        {"workStreet2", "Suite D2-630"},
        {"workCity", "Quebec"},
        {"workState", "QC"},
        {"workZip", "G1V 2M2"},
        {"workPhone", "+1-418-656-925"},
        {"workEmailOther", "simon.perreault@viagenie.ca"},
        {"spouseName", "{Spouse}"}},
       {"no field for GENDER \"M\"",
        "no field for KEY (work) \"http://www.viagenie.ca/simon.perreault/s...\"",
        "no field for URL (home) \"http://nomis80.org\"",
        "no field for the name's suffix \"ing. jr, M.Sc.\"",
        "no field for the country of the work address \"Canada\"",
        "workPhone cut to 14 characters, leaving out \"4 x102\"",
        "no field for TEL (work,cell,voice,video,text) \"tel:+1-418-262-6501\": Email/Other "
        "holds an e-mail address"}},
      {"RFC 2426: version 3.0, no N, TYPE lists, a folded address, e-mail without a kind",
       R"(BEGIN:vCard
VERSION:3.0
FN:Frank Dawson
ORG:Lotus Development Corporation
ADR;TYPE=WORK,POSTAL,PARCEL:;;6544 Battleford Drive
 ;Raleigh;NC;27613-3502;U.S.A.
TEL;TYPE=VOICE,MSG,WORK:+1-919-676-9515
TEL;TYPE=FAX,WORK:+1-919-676-9564
EMAIL;TYPE=INTERNET,PREF:Frank_Dawson@Lotus.com
EMAIL;TYPE=INTERNET:fdawson@earthlink.net
URL:http://home.earthlink.net/~fdawson
END:vCard
)",
       {{"lastName", "Dawson"},
        {"firstMiddle", "Frank"},
        {"company", "Lotus Development Corpora"},
        {"workStreet1", "6544 Battleford Drive"},
        {"workCity", "Raleigh"},
        {"workState", "NC"},
        {"workZip", "27613-3502"},
        {"workPhone", "+1-919-676-951"},
        {"workFax", "+1-919-676-956"},
        {"homeEmailOther", "Frank_Dawson@Lotus.com"},
        {"workEmailOther", "fdawson@earthlink.net"}},
       {"company cut to 25 characters, leaving out \"tion\"",
        "no field for URL \"http://home.earthlink.net/~fdawson\"",
        "no field for the country of the work address \"U.S.A.\"",
        "workPhone cut to 14 characters, leaving out \"5\"",
        "workFax cut to 14 characters, leaving out \"4\""}},
  });
}

TEST(VcardContacts, TheShapesPhonesAndServicesWrite) {
  ExpectCards({
      {"a phone's 2.1: quoted-printable, CHARSET, bare types, a cell and no e-mail",
       "BEGIN:VCARD\r\n"
       "VERSION:2.1\r\n"
       "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;Karl;Dr.;\r\n"
       "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Dr. J=C3=BCrgen Karl M=C3=BCller\r\n"
       "TEL;CELL:+49 170 1234567\r\n"
       "TEL;HOME;VOICE:+49 30 1234567\r\n"
       "TEL;WORK;FAX:+49 30 7654321\r\n"
       "ADR;HOME;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:;;Hauptstra=DFe "
       "1;Atlanta;georgia;=\r\n"
       "30303;\r\n"
       "NOTE;ENCODING=QUOTED-PRINTABLE:Met at the fair=0D=0A=\r\n"
       "in Berlin =E2=80=93 1999\r\n"
       "BDAY:19700503\r\n"
       "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRg\r\n"
       " ABAQAAAQABAAD\r\n"
       "\r\n"
       "END:VCARD\r\n",
       {{"lastName", "M\xC3\xBCller"},
        {"firstMiddle", "J\xC3\xBCrgen Karl"},
        {"title", "Dr."},
        {"homeStreet1",
         "Hauptstra\xC3\x9F"
         "e 1"},
        {"homeCity", "Atlanta"},
        {"homeState", "GA"},
        {"homeZip", "30303"},
        {"homePhone", "+49 30 1234567"},
        {"workFax", "+49 30 7654321"},
        {"homeEmailOther", "+49 170 1234567"},
        {"remarks", "Met at the fair in Berlin - 1999"},
        {"birthMonth", "05"},
        {"birthDay", "03"},
        {"birthYear", "1970"}},
       {"no field for PHOTO (jpeg)", "not in code page 437: \"\xE2\x80\x93\" stored as \"-\""}},
      {"Apple's 3.0: repeated type parameters, labelled items, a year left out",
       R"(BEGIN:VCARD
VERSION:3.0
PRODID:-//Apple Inc.//iPhone OS 17.0//EN
N:Appleseed;Johnny;;;
FN:Johnny Appleseed
ORG:Apple Inc.;Design
EMAIL;type=INTERNET;type=HOME;type=pref:johnny@example.com
TEL;type=CELL;type=VOICE;type=pref:(408) 555-0101
TEL;type=WORK;type=VOICE:(408) 555-0102
item1.ADR;type=HOME;type=pref:;;1 Main St\nApt 4;Cupertino;California;95014;United States
item1.X-ABADR:us
BDAY;X-APPLE-OMIT-YEAR=1604:1604-03-21
item2.X-ABRELATEDNAMES;type=pref:Jane Appleseed
item2.X-ABLabel:_$!<Spouse>!$_
item3.X-ABRELATEDNAMES:Tim
item3.X-ABLabel:_$!<Child>!$_
item4.X-ABDATE;type=pref:2001-06-15
item4.X-ABLabel:_$!<Anniversary>!$_
item5.X-ABRELATEDNAMES:Sam
item5.X-ABLabel:_$!<Friend>!$_
CATEGORIES:F,Family
END:VCARD
)",
       {{"lastName", "Appleseed"},
        {"firstMiddle", "Johnny"},
        {"company", "Apple Inc."},
        {"homeStreet1", "1 Main St"},
        {"homeStreet2", "Apt 4"},
        {"homeCity", "Cupertino"},
        {"homeState", "CA"},
        {"homeZip", "95014"},
        {"workPhone", "(408) 555-0102"},
        {"homeEmailOther", "johnny@example.com"},
        {"birthMonth", "03"},
        {"birthDay", "21"},
        {"spouseName", "Jane Appleseed"},
        {"other1Name", "Tim"},
        {"annivMonth", "06"},
        {"annivDay", "15"},
        {"annivYear", "2001"},
        {"codes", "F"}},
       {"no field for the unit \"Design\" of ORG", "no field for X-ABRELATEDNAMES (friend) \"Sam\"",
        "no field for the country of the home address \"United States\"",
        "no field for TEL (cell,voice) \"(408) 555-0101\": Email/Other holds an e-mail address",
        "no field for the category \"Family\""}},
      {"4.0 with RELATED and ANNIVERSARY: spouse, children, a link, more than three",
       R"(BEGIN:VCARD
VERSION:4.0
FN:Ann Lee
N:Lee;Ann;;;
ANNIVERSARY:--0615
RELATED;TYPE=spouse;VALUE=text:Bob Lee
RELATED;TYPE=child;VALUE=text:Cy
RELATED;TYPE=child:urn:uuid:f81d4fae-7dec-11d0-a765-00a0c91e6bf6
RELATED;TYPE=child;VALUE=text:Dee
RELATED;TYPE=child;VALUE=text:Eve
RELATED;TYPE=child;VALUE=text:Flo
RELATED;TYPE=friend;VALUE=text:Gus
END:VCARD
)",
       {{"lastName", "Lee"},
        {"firstMiddle", "Ann"},
        {"annivMonth", "06"},
        {"annivDay", "15"},
        {"spouseName", "Bob Lee"},
        {"other1Name", "Cy"},
        {"other2Name", "Dee"},
        {"other3Name", "Eve"}},
       {"no field for RELATED (friend) \"Gus\"",
        "no field for RELATED (child) \"urn:uuid:f81d4fae-7dec-11d0-a765-00a0c91...\": a link, "
        "not a name",
        "no field for RELATED (child) \"Flo\": Others 1 to 3 are taken"}},
      {"other vendors' spouse and anniversary, an old character set without a CHARSET",
       "BEGIN:VCARD\nVERSION:3.0\nN:N\xFA\xF1"
       "ez;Jos\xE9;;;\nX-EVOLUTION-SPOUSE:Mar\xED"
       "a\n"
       "X-EVOLUTION-ANNIVERSARY:1995-09-30\nX-ANNIVERSARY:1995-09-30\n"
       "BDAY:1960-02-30\nNICKNAME:Pepe,El Jefe\nTITLE:Engineer\nROLE:Lead\nEND:VCARD\n",
       {{"lastName",
         "N\xC3\xBA\xC3\xB1"
         "ez"},
        {"firstMiddle", "Jos\xC3\xA9"},
        {"spouseName",
         "Mar\xC3\xAD"
         "a"},
        {"annivMonth", "09"},
        {"annivDay", "30"},
        {"annivYear", "1995"},
        {"nickname", "Pepe, El J"},
        {"job", "Engineer"}},
       {"the birthday \"1960-02-30\" is not a date with a month and a day",
        "nickname cut to 10 characters, leaving out \"efe\"",
        "no field for ROLE \"Lead\": the job is the TITLE"}},
  });
}

TEST(VcardContacts, EveryCutOfAFileIsReadOrRefusedWithoutHarm) {
  // A file broken off anywhere (a download cut short): cards in the middle
  // of a quoted-printable value, an escape, a folded line or a character.
  const std::string file =
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=\r\n"
      "=C3=BCrgen;;;\r\nADR;HOME:;;Main St\\, 1;Atlanta;Georgia;30303\r\nBDAY:--0203\r\n"
      "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann \xC3\xA9\r\n  Lee\r\n"
      "RELATED;TYPE=child;VALUE=text:Cy\r\nEND:VCARD\r\n";
  for (size_t length = 0; length <= file.size(); ++length) {
    const ContactsRead read = ReadContacts(file.substr(0, length));
    EXPECT_TRUE(read.contacts.empty() != read.problem.empty()) << length;
    for (const ImportedContact& contact : read.contacts) {
      EXPECT_EQ(contact.record.bytes.size(), static_cast<size_t>(kRecordLength)) << length;
      EXPECT_FALSE(contact.record.IsDeleted()) << length;
    }
  }
}

TEST(VcardContacts, ARecordGoesOutAsAVersion4Card) {
  ContactRecord r;
  r.Set(Field::title, "Dr.");
  r.Set(Field::firstMiddle, "Ann Q");
  r.Set(Field::lastName, "Lee; Smith");
  r.Set(Field::birthMonth, "01");
  r.Set(Field::birthDay, "02");
  r.Set(Field::birthYear, "1990");
  r.Set(Field::annivMonth, "06");
  r.Set(Field::annivDay, "15");
  r.Set(Field::homeCity, "Atlanta");
  r.Set(Field::homeState, "GA");
  r.Set(Field::homeEmailOther, "404-555-0100");
  r.Set(Field::workEmailOther, "ann@example.com");
  r.Set(Field::spouseName, "{Spouse}");
  r.Set(Field::other2Name, "Cy");
  r.Set(Field::remarks,
        "likes \x82"
        "clairs, tea");
  r.Set(Field::codes, "A B");
  EXPECT_EQ(ContactsToVcard({r}),
            "BEGIN:VCARD\r\n"
            "VERSION:4.0\r\n"
            "FN:Dr. Ann Q Lee\\; Smith\r\n"
            "N:Lee\\; Smith;Ann Q;;Dr.;\r\n"
            "BDAY:19900102\r\n"
            "ANNIVERSARY:--0615\r\n"
            "ADR;TYPE=home:;;;Atlanta;GA;;\r\n"
            "TEL;TYPE=home,cell:404-555-0100\r\n"
            "EMAIL;TYPE=work:ann@example.com\r\n"
            "X-TELLARA-SPOUSE:{Spouse}\r\n"
            "RELATED;TYPE=kin;VALUE=text;X-TELLARA-OTHER=2:Cy\r\n"
            "NOTE:likes \xC3\xA9"
            "clairs\\, tea\r\n"
            "CATEGORIES:A,B\r\n"
            "X-TELLARA-CODES:A B\r\n"
            "END:VCARD\r\n");
}

}  // namespace
}  // namespace tellara
