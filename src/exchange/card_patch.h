// Cards of a vdir written for TELLARA's contacts: a new contact's card, and
// a card changed in only the fields TELLARA changed, every other property
// kept as it was (a photo, a URL, a third e-mail address, an address longer
// than TELLARA's field, and whatever else another program put there).
#pragma once

#include <bitset>
#include <string>
#include <string_view>

#include "data/record.h"
#include "exchange/vcard.h"

namespace tellara {

// A set of fields, by field number (1 to 47).
using FieldSet = std::bitset<kFieldCount + 1>;

// The fields whose texts differ between `a` and `b`.
FieldSet DifferingFields(const ContactRecord& a, const ContactRecord& b);
// The fields with the other parts of every date one of them belongs to:
// a date changes as a whole.
FieldSet WithWholeDates(FieldSet fields);

// The record TELLARA reads from a card.
ContactRecord RecordOfCard(const Vcard& card);
// The record TELLARA reads back from the card it writes for `record`: the
// record as a card's values compare with it (a field cut, a character the
// code page lacks and blanks are what they are in a record read from a card).
ContactRecord RecordAsStored(const ContactRecord& record);

// What a card written by TELLARA says of itself besides the contact.
struct CardStamp {
  std::string uid;  // a UID for a card that has none (empty: none is added)
  std::string rev;  // the REV, "20260102T030405Z" (empty: REV is left as it is)
};

// TELLARA's vCard 4.0 of `record` as a card file of its own, with the UID
// and the REV of `stamp`.
std::string NewCardText(const ContactRecord& record, const CardStamp& stamp);

struct PatchedCard {
  std::string text;  // the card file; empty when the text was no single card
  // Whether it reads as `record` holds the fields changed, and as the old
  // card read in every other field. Not so where another property of the
  // card, kept, takes the place a changed value leaves (a second e-mail
  // address becomes the first when the first is removed).
  bool exact = false;
};

// The card file `text` (one card) changed so that the fields `fields` read
// as `record` holds them. A property that feeds none of them stays byte for
// byte; of N, ADR, ORG and CATEGORIES only the parts of the changed fields
// change; every other property that feeds a changed field gives way to
// TELLARA's property for it, at its place in the card. FN follows a changed
// name, REV is set, and a card without a UID is given the stamp's. The
// lines keep the card's line ends.
PatchedCard PatchCard(std::string_view text, const ContactRecord& record, FieldSet fields,
                      const CardStamp& stamp);

}  // namespace tellara
