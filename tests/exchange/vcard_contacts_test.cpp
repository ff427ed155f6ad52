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
#include "test_support.h"

namespace tellara {
namespace {

// The fields a record holds, by name, in UTF-8.
std::map<std::string, std::string> Held(const ContactRecord& record) {
  std::map<std::string, std::string> held;
  // Field numbers run from 1 to kFieldCount inclusive. Empty fields are left out, so a case lists
  // just what should be filled, and a value that lands in an unexpected field makes the maps
  // differ.
  for (int i = 1; i <= kFieldCount; ++i) {
    const std::string value = record.Get(FieldAt(i));
    if (!value.empty()) held[FieldName(FieldAt(i))] = platform::Cp437ToUtf8AllGlyphs(value);
  }
  return held;
}

// On the headless platform, whose clock says what "later than today" is (12-21-2026).
class VcardContacts : public testing::ScenarioTest {};

// The last two members have defaults, so a case for an ordinary card can stop after its notes. The
// notes are compared as a list: their order counts, not only their text.
struct CardCase {
  // Printed with each failed check, since the cases of one table share the same lines of code.
  const char* what;
  // A C string ends at its first zero byte, so a card in UTF-16 cannot be a case here and is built
  // separately.
  const char* card;
  std::map<std::string, std::string> fields;
  std::vector<std::string> notes;
  std::string leftOut = "";  // why the card is no contact to store
  std::string uid = "";
};

// Reads each card, compares all that came of it, then writes the record out and reads it again. A
// failed ASSERT leaves the function, so the cases after it do not run.
void ExpectCards(const std::vector<CardCase>& cases) {
  for (const CardCase& c : cases) {
    const ContactsRead read = ReadContacts(c.card);
    ASSERT_EQ(read.problem, "") << c.what;
    // Has to be an ASSERT: the lines below index the first contact.
    ASSERT_EQ(read.contacts.size(), 1u) << c.what;
    EXPECT_EQ(Held(read.contacts[0].record), c.fields) << c.what;
    EXPECT_EQ(read.contacts[0].notes, c.notes) << c.what;
    EXPECT_EQ(read.contacts[0].leftOut, c.leftOut) << c.what;
    EXPECT_EQ(read.contacts[0].uid, c.uid) << c.what;
    // What was stored goes out as a card and comes back the same.
    if (!c.leftOut.empty()) continue;
    // The second reading must give the same fields and no notes. Values were cut or replaced on
    // the first reading, so they fit now, and a note here would mean that the writer puts out
    // something the reader cannot place. The uid is not compared, because only the record is
    // handed to the writer.
    const ContactsRead again = ReadContacts(ContactsToVcard({read.contacts[0].record}));
    ASSERT_EQ(again.contacts.size(), 1u) << c.what;
    EXPECT_EQ(Held(again.contacts[0].record), c.fields) << c.what << ", read again";
    EXPECT_EQ(again.contacts[0].notes, std::vector<std::string>{}) << c.what << ", read again";
  }
}

// The cards are raw strings, so each line has to start at the left margin. A leading space marks a
// folded line and belongs to the format: indenting the text to match the code would join the lines
// into one.
TEST_F(VcardContacts, TheExamplesOfTheRfcs) {
  // In the first card the hyphens go and the extension follows an X: +14186569254X102 has 16
  // characters, so 14 are kept and "02" is reported. The number marked both work and cell finds
  // workPhone taken and goes to homePhone. An anniversary without a spouse's name brings the
  // placeholder {Spouse}. In the second card the missing N is made from FN, whose last word
  // becomes the last name, and of two e-mails without a kind the first goes to home and the second
  // to work.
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
        {"workPhone", "+14186569254X1"},
        {"homePhone", "+14182626501"},
        {"workEmailOther", "simon.perreault@viagenie.ca"},
        {"spouseName", "{Spouse}"}},
       {"no field for GENDER \"M\"",
        "no field for KEY (work) \"http://www.viagenie.ca/simon.perreault/s...\"",
        "no field for URL (home) \"http://nomis80.org\"",
        "no field for the name's suffix \"ing. jr, M.Sc.\"",
        "no field for the country of the work address \"Canada\"",
        "workPhone cut to 14 characters, leaving out \"02\""}},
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
        {"workPhone", "+19196769515"},
        {"workFax", "+19196769564"},
        {"homeEmailOther", "Frank_Dawson@Lotus.com"},
        {"workEmailOther", "fdawson@earthlink.net"}},
       {"company cut to 25 characters, leaving out \"tion\"",
        "no field for URL \"http://home.earthlink.net/~fdawson\"",
        "no field for the country of the work address \"U.S.A.\""}},
  });
}

// Some literals are split in the middle of a word because a \x escape takes in all hex digits that
// follow: without the split, the "e" after \x9F would become part of the number.
TEST_F(VcardContacts, TheShapesPhonesAndServicesWrite) {
  // Cell numbers wait until phones with a kind are placed, so the cell listed first ends in
  // workPhone. Its 15 characters lose their spaces to fit into 14, while "+49 30 1234567" has
  // exactly 14 and keeps them. Apple's labels belong to the property with the same item prefix,
  // and the year 1604 stands for no year. A child given as a link takes no place, so Dee and Eve
  // still become Others 2 and 3 and Flo is the one left over. Bytes that are not valid UTF-8 are
  // read as a Western single-byte set: \xFA\xF1 gives two accented letters.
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
        {"workPhone", "+491701234567"},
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
        {"homePhone", "(408) 555-0101"},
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

// The Shift_JIS case fixes an order of steps: the character set has to be decoded before
// backslashes are looked at. Otherwise the byte 0x5C that ends the first character would escape
// the semicolon after it, and "Ann" would not reach firstMiddle.
TEST_F(VcardContacts, WhatLandedWrongOrWasLostBefore) {
  // The number with the hidden scheme is exactly 14 characters long once hyphens and tel: are
  // gone, so it fits without a note; with the scheme still there it would be cut. Of three cell
  // numbers, the first takes workPhone, the second workEmailOther and the third only a note. A
  // date that is stored without a name brings a placeholder, as {Other 3} shows, but a refused
  // date brings none: Others 1 and 2 stay empty. A group or a location still has its record
  // filled; leftOut is what keeps it from being stored.
  ExpectCards({
      {"Apple's labels of phones and e-mail are their kinds",
       "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;;;\n"
       "item1.TEL:555 0101\nitem1.X-ABLabel:_$!<HomeFAX>!$_\n"
       "item2.TEL:555 0102\nitem2.X-ABLabel:_$!<WorkFAX>!$_\n"
       "item3.TEL:555 0103\nitem3.X-ABLabel:_$!<Mobile>!$_\n"
       "item4.TEL:555 0104\nitem4.X-ABLabel:_$!<Work>!$_\n"
       "item5.EMAIL:ann@work.example\nitem5.X-ABLabel:_$!<Work>!$_\n"
       "item6.EMAIL:ann@home.example\nitem6.X-ABLabel:_$!<Other>!$_\n"
       "item7.X-ABRELATEDNAMES:Bo\nitem7.X-ABLabel:_$!<Father>!$_\n"
       "item8.X-ABRELATEDNAMES:Al\nitem8.X-ABLabel:_$!<Partner>!$_\n"
       "item9.X-ABRELATEDNAMES:Di\nitem9.X-ABLabel:_$!<Manager>!$_\nEND:VCARD\n",
       {{"lastName", "Lee"},
        {"firstMiddle", "Ann"},
        {"homeFax", "555 0101"},
        {"workFax", "555 0102"},
        {"homePhone", "555 0103"},
        {"workPhone", "555 0104"},
        {"workEmailOther", "ann@work.example"},
        {"homeEmailOther", "ann@home.example"},
        {"other1Name", "Bo"},
        {"spouseName", "Al"}},
       {"no field for X-ABRELATEDNAMES (manager) \"Di\""}},
      {"ORG keeps its comma; tel: links with and without VALUE=uri; a long number shortened",
       "BEGIN:VCARD\nVERSION:4.0\nN:Lee;Ann;;;\nORG:Company\\, The;Sales\n"
       "TEL;TYPE=home:tel:+1 (555) 010-0100\nTEL;VALUE=uri;TYPE=work:tel:+1-555-010-0199\n"
       "TEL;TYPE=fax:+44 (0) 20 7946 0958 0001\nEND:VCARD\n",
       {{"lastName", "Lee"},
        {"firstMiddle", "Ann"},
        {"company", "Company, The"},
        {"homePhone", "+15550100100"},
        {"workPhone", "+15550100199"},
        {"homeFax", "+4402079460958"}},
       {"no field for the unit \"Sales\" of ORG",
        "homeFax cut to 14 characters, leaving out \"0001\""}},
      {"a number whose hyphens hid a tel: scheme loses the scheme once they are gone",
       "BEGIN:VCARD\nVERSION:4.0\nN:Lee;Ann;;;\nTEL;TYPE=work:te-l:+1-418-555-0100-99\n"
       "END:VCARD\n",
       {{"lastName", "Lee"}, {"firstMiddle", "Ann"}, {"workPhone", "+1418555010099"}},
       {}},
      {"cell phones: the phones first, then Email/Other, then a note",
       "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;;;\nTEL;TYPE=HOME:1\nEMAIL:a@example.com\n"
       "TEL;TYPE=CELL:2\nTEL;TYPE=CELL:3\nTEL;TYPE=CELL:4\nEND:VCARD\n",
       {{"lastName", "Lee"},
        {"firstMiddle", "Ann"},
        {"homePhone", "1"},
        {"workPhone", "2"},
        {"homeEmailOther", "a@example.com"},
        {"workEmailOther", "3"}},
       {"no field for TEL (cell) \"4\": the phones and Email/Other are taken"}},
      {"dates: Apple's 1604, --MMDD, a date as text, and those the form refuses",
       "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;;;\nBDAY:1604-03-21\n"
       "X-ANNIVERSARY;VALUE=text:19960415\nX-TELLARA-SPOUSE-BDAY:20301227\n"
       "X-TELLARA-OTHER1-BDAY:18000101\nX-TELLARA-OTHER2-BDAY:-0001-12-27\n"
       "X-TELLARA-OTHER3-BDAY:--1231\nEND:VCARD\n",
       {{"lastName", "Lee"},
        {"firstMiddle", "Ann"},
        {"birthMonth", "03"},
        {"birthDay", "21"},
        {"annivMonth", "04"},
        {"annivDay", "15"},
        {"annivYear", "1996"},
        {"spouseName", "{Spouse}"},
        {"other3Name", "{Other 3}"},
        {"other3BirthMonth", "12"},
        {"other3BirthDay", "31"}},
       {"the spouse's birthday \"20301227\" is later than today: not stored",
        "the Other 1's birthday \"18000101\" lies outside the years 1901 to 2075: not stored",
        "the Other 2's birthday \"-0001-12-27\" lies outside the years 1901 to 2075: not "
        "stored"}},
      {"KIND:org is a company, not a person",
       "BEGIN:VCARD\nVERSION:4.0\nKIND:org\nFN:Acme Widgets\nN:Widgets;Acme;;;\n"
       "TEL;TYPE=work:555\nUID:urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1\nEND:VCARD\n",
       {{"company", "Acme Widgets"}, {"workPhone", "555"}},
       {},
       "",
       "urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1"},
      {"KIND:group is no person",
       "BEGIN:VCARD\nVERSION:4.0\nKIND:group\nFN:The Lees\n"
       "MEMBER:urn:uuid:03a0e51f-d1aa-4385-8a53-e29025acd8af\nEND:VCARD\n",
       {{"lastName", "Lees"}, {"firstMiddle", "The"}},
       {"no field for MEMBER \"urn:uuid:03a0e51f-d1aa-4385-8a53-e29025a...\""},
       "a group (KIND:group), not a person"},
      {"KIND:location is no person",
       "BEGIN:VCARD\nVERSION:4.0\nKIND:location\nFN:Hall\nEND:VCARD\n",
       {{"lastName", "Hall"}},
       {},
       "a location (KIND:location), not a person"},
      {"a card of a photo and an IM handle only",
       "BEGIN:VCARD\nVERSION:3.0\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\n"
       "X-JABBER:ann@jabber.example\nIMPP:xmpp:ann@example.com\nEND:VCARD\n",
       {},
       {"no field for PHOTO (jpeg)", "no field for X-JABBER \"ann@jabber.example\"",
        "no field for IMPP \"xmpp:ann@example.com\""},
       "nothing in it that TELLARA holds"},
      {"Shift_JIS: a byte 0x5C inside a character is no backslash",
       "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=SHIFT_JIS:\x95\x5C;Ann;;;\nNOTE;CHARSET=Shift_JIS:"
       "\x83\x5C;\x83\x74 ok\nEND:VCARD\n",
       {{"lastName", "?"}, {"firstMiddle", "Ann"}, {"remarks", "?;? ok"}},
       {"not in code page 437: \"\xE8\xA1\xA8\" stored as \"?\", \"\xE3\x82\xBD\" stored as "
        "\"?\", \"\xE3\x83\x95\" stored as \"?\""}},
  });
  // A UTF-16 file with its byte order mark.
  std::string utf16 = "\xFF\xFE";
  // The mark FF FE means little-endian, so each ASCII character is followed by a zero byte. The
  // text has to be a std::string of known length, since it holds zeros from its second character
  // on.
  for (char c : std::string("BEGIN:VCARD\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\n")) {
    utf16 += c;
    utf16 += '\0';
  }
  const ContactsRead read = ReadContacts(utf16);
  ASSERT_EQ(read.problem, "");
  ASSERT_EQ(read.contacts.size(), 1u);
  EXPECT_EQ(Held(read.contacts[0].record),
            (std::map<std::string, std::string>{{"lastName", "Lee"}, {"firstMiddle", "Ann"}}));
}

TEST_F(VcardContacts, EveryCutOfAFileIsReadOrRefusedWithoutHarm) {
  // A file broken off anywhere (a download cut short): cards in the middle
  // of a quoted-printable value, an escape, a folded line or a character.
  const std::string file =
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=\r\n"
      "=C3=BCrgen;;;\r\nADR;HOME:;;Main St\\, 1;Atlanta;Georgia;30303\r\nBDAY:--0203\r\n"
      "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann \xC3\xA9\r\n  Lee\r\n"
      "RELATED;TYPE=child;VALUE=text:Cy\r\nEND:VCARD\r\n";
  // Both ends are included: length 0 is the empty file and the last pass reads the whole one.
  for (size_t length = 0; length <= file.size(); ++length) {
    const ContactsRead read = ReadContacts(file.substr(0, length));
    // Exactly one of the two must be given: contacts, or a problem that says why there are none.
    // The empty file, for example, has no contacts and so must name a problem, while a cut inside
    // the second card may still deliver the first.
    EXPECT_TRUE(read.contacts.empty() != read.problem.empty()) << length;
    for (const ImportedContact& contact : read.contacts) {
      // Records have a fixed length, so a value broken off in the middle must not leave one
      // shorter or longer.
      EXPECT_EQ(contact.record.bytes.size(), static_cast<size_t>(kRecordLength)) << length;
      EXPECT_FALSE(contact.record.IsDeleted()) << length;
    }
  }
}

// The whole text is compared, so the order of the properties, the CRLF line ends and the empty
// parts of N and ADR are all fixed here. A change to the writer that moves a line shows up in this
// test even if the reader would accept it.
TEST_F(VcardContacts, ARecordGoesOutAsAVersion4Card) {
  ContactRecord r;
  r.Set(Field::title, "Dr.");
  r.Set(Field::firstMiddle, "Ann Q");
  // The semicolon separates the parts of N, so it has to go out escaped, or "Smith" would be read
  // back as the first name.
  r.Set(Field::lastName, "Lee; Smith");
  r.Set(Field::birthMonth, "01");
  r.Set(Field::birthDay, "02");
  r.Set(Field::birthYear, "1990");
  // The anniversary gets no year, unlike the birthday above, so it goes out as --0615 next to a
  // full 19900102.
  r.Set(Field::annivMonth, "06");
  r.Set(Field::annivDay, "15");
  r.Set(Field::homeCity, "Atlanta");
  r.Set(Field::homeState, "GA");
  // The same kind of field can hold a phone number or an e-mail address, and the value decides:
  // this one goes out as a TEL, with a parameter naming the field it came from, and the one with
  // an @ below as an EMAIL.
  r.Set(Field::homeEmailOther, "404-555-0100");
  r.Set(Field::workEmailOther, "ann@example.com");
  // The placeholder is no name, so it goes out under a property of TELLARA's own and not as a
  // RELATED that other programs would show as a person.
  r.Set(Field::spouseName, "{Spouse}");
  // Other 1 is left empty on purpose of the check: the parameter X-TELLARA-OTHER=2 carries the
  // place, which the order of the RELATED lines alone could not tell.
  r.Set(Field::other2Name, "Cy");
  // Records hold code page 437, where \x82 is an e with an acute accent; the card has it as the
  // UTF-8 pair C3 A9. The literal is split because the "c" that follows is a hex digit too.
  r.Set(Field::remarks,
        "likes \x82"
        "clairs, tea");
  // The codes go out twice: as CATEGORIES, one for each letter, which other programs understand,
  // and as the field's exact text, which keeps the space.
  r.Set(Field::codes, "A B");
  EXPECT_EQ(ContactsToVcard({r}),
            "BEGIN:VCARD\r\n"
            "VERSION:4.0\r\n"
            "FN:Dr. Ann Q Lee\\; Smith\r\n"
            "N:Lee\\; Smith;Ann Q;;Dr.;\r\n"
            "BDAY:19900102\r\n"
            "ANNIVERSARY:--0615\r\n"
            "ADR;TYPE=home:;;;Atlanta;GA;;\r\n"
            "TEL;TYPE=home,cell;X-TELLARA-FIELD=emailOther:404-555-0100\r\n"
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
