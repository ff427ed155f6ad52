// Contacts as vCards: each record written as a vCard 4.0, and a card of
// version 2.1, 3.0 or 4.0 read into a record. The fields that no standard
// property holds travel as X-TELLARA-... properties, so that the cards
// TELLARA writes give back the same records. The mapping is the README's table;
// vcard_writer.cpp writes and vcard_reader.cpp reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/record.h"
#include "exchange/imported_contact.h"
#include "exchange/vcard.h"

namespace tellara {

// The UID and REV a card is written with.
struct CardIdentity {
  std::string_view uid;
  std::string_view rev;
};

// The records as vCard 4.0 text: UTF-8, CR LF, folded at 75 octets; each
// card with the UID and the REV of `ids` (of the same index) where given.
std::string ContactsToVcard(const std::vector<ContactRecord>& records,
                            const std::vector<CardIdentity>& ids = {});
// The card of one record appended to `out`, with its UID and REV when `id`
// is given.
void AppendVcard(std::string& out, const ContactRecord& record, const CardIdentity* id);

// The record a card gives, with its notes.
ImportedContact ContactFromVcard(Vcard card);

}  // namespace tellara
