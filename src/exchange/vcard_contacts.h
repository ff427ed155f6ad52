// Contacts as vCards: each record written as a vCard 4.0, and a card of
// version 2.1, 3.0 or 4.0 read into a record. The fields that no standard
// property holds travel as X-TELLARA-... properties, so that the cards
// TELLARA writes give back the same records. The mapping is the README's table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/record.h"
#include "exchange/imported_contact.h"
#include "exchange/vcard.h"

namespace tellara {

// The records as vCard 4.0 text: UTF-8, CR LF, folded at 75 octets.
std::string ContactsToVcard(const std::vector<ContactRecord>& records);

// The record a card gives, with its notes.
ImportedContact ContactFromVcard(const Vcard& card);

// Whether an Email/Other text is an e-mail address (written as EMAIL, and
// offered to mail clients by the query): a name, "@" and a domain, no blank.
bool LooksLikeEmail(std::string_view text);

// The two-letter code of a US state or a Canadian province or territory
// named in full ("new york", "Québec"), or "" when `name` names none.
std::string RegionCode(std::string_view name);

}  // namespace tellara
