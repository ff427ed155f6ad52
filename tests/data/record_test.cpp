// The contact record: its byte layout, its fields, and the record operations
// on zeb.dat.
#include "data/record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_file.h"
#include "data/data_test_support.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

struct ExpectedField {
  Field field;
  const char* name;
  int offset;
  int width;
};

// The record as the file format documents it, field by field.
const ExpectedField kDocumentedLayout[] = {
    {Field::title, "title", 0, 5},
    {Field::firstMiddle, "firstMiddle", 5, 20},
    {Field::lastName, "lastName", 25, 15},
    {Field::who, "who", 40, 25},
    {Field::birthMonth, "birthMonth", 65, 2},
    {Field::birthDay, "birthDay", 67, 2},
    {Field::birthYear, "birthYear", 69, 4},
    {Field::annivMonth, "annivMonth", 73, 2},
    {Field::annivDay, "annivDay", 75, 2},
    {Field::annivYear, "annivYear", 77, 4},
    {Field::nickname, "nickname", 81, 10},
    {Field::company, "company", 91, 25},
    {Field::job, "job", 116, 15},
    {Field::homeStreet1, "homeStreet1", 131, 30},
    {Field::homeStreet2, "homeStreet2", 161, 30},
    {Field::homeCity, "homeCity", 191, 15},
    {Field::homeState, "homeState", 206, 2},
    {Field::homeZip, "homeZip", 208, 10},
    {Field::homePhone, "homePhone", 218, 14},
    {Field::homeFax, "homeFax", 232, 14},
    {Field::homeEmailOther, "homeEmailOther", 246, 30},
    {Field::workStreet1, "workStreet1", 276, 30},
    {Field::workStreet2, "workStreet2", 306, 30},
    {Field::workCity, "workCity", 336, 15},
    {Field::workState, "workState", 351, 2},
    {Field::workZip, "workZip", 353, 10},
    {Field::workPhone, "workPhone", 363, 14},
    {Field::workFax, "workFax", 377, 14},
    {Field::workEmailOther, "workEmailOther", 391, 30},
    {Field::spouseName, "spouseName", 421, 15},
    {Field::spouseBirthMonth, "spouseBirthMonth", 436, 2},
    {Field::spouseBirthDay, "spouseBirthDay", 438, 2},
    {Field::spouseBirthYear, "spouseBirthYear", 440, 4},
    {Field::other1Name, "other1Name", 444, 15},
    {Field::other1BirthMonth, "other1BirthMonth", 459, 2},
    {Field::other1BirthDay, "other1BirthDay", 461, 2},
    {Field::other1BirthYear, "other1BirthYear", 463, 4},
    {Field::other2Name, "other2Name", 467, 15},
    {Field::other2BirthMonth, "other2BirthMonth", 482, 2},
    {Field::other2BirthDay, "other2BirthDay", 484, 2},
    {Field::other2BirthYear, "other2BirthYear", 486, 4},
    {Field::other3Name, "other3Name", 490, 15},
    {Field::other3BirthMonth, "other3BirthMonth", 505, 2},
    {Field::other3BirthDay, "other3BirthDay", 507, 2},
    {Field::other3BirthYear, "other3BirthYear", 509, 4},
    {Field::remarks, "remarks", 513, 55},
    {Field::codes, "codes", 568, 4},
};

TEST(RecordLayout, EveryFieldLiesWhereTheFileFormatPutsIt) {
  ASSERT_EQ(std::size(kDocumentedLayout), 47u);
  int number = 0;
  for (const auto& want : kDocumentedLayout) {
    ++number;
    SCOPED_TRACE(want.name);
    EXPECT_EQ(FieldNumber(want.field), number) << "field number = form field number";
    const FieldLayout& got = kRecordLayout[FieldNumber(want.field)];
    EXPECT_STREQ(got.name, want.name);
    EXPECT_EQ(got.offset, want.offset);
    EXPECT_EQ(got.width, want.width);

    // Set and Raw use the layout: a field filled with its own letter lands
    // in exactly its bytes of an otherwise blank record.
    ContactRecord record;
    const char mark = static_cast<char>('A' + (number % 26));
    record.Set(want.field, std::string(static_cast<size_t>(want.width), mark));
    std::string expected(kRecordLength, ' ');
    expected.replace(static_cast<size_t>(want.offset), static_cast<size_t>(want.width),
                     static_cast<size_t>(want.width), mark);
    EXPECT_EQ(record.bytes, expected);
  }
  const auto& last = kDocumentedLayout[46];
  EXPECT_EQ(last.offset + last.width, kRecordLength) << "fields fill the record end to end";
}

TEST(RecordFields, StoringCutsToTheWidthAndBlankFillsAndReadingTrims) {
  ContactRecord record;
  record.Set(Field::who, "neighbour");
  // 16 characters into the 15 of lastName keep the first 15; the neighbour
  // fields are untouched.
  record.Set(Field::lastName, "Abcdefghijklmnop");
  EXPECT_EQ(record.Raw(Field::lastName), "Abcdefghijklmno");
  EXPECT_EQ(record.Get(Field::who), "neighbour");
  EXPECT_EQ(record.Raw(Field::firstMiddle), std::string(20, ' '));

  // A shorter text replaces a longer one completely; leading blanks stay as
  // stored, trailing ones are not part of the value.
  record.Set(Field::lastName, " Li");
  EXPECT_EQ(record.Raw(Field::lastName), " Li            ");
  EXPECT_EQ(record.Get(Field::lastName), " Li");
  EXPECT_EQ(record.bytes.size(), static_cast<size_t>(kRecordLength));
}

TEST(RecordDates, AMonthThatReadsAsZeroMeansNoDate) {
  const struct {
    const char* month;
    bool present;
  } cases[] = {{"  ", false}, {"00", false}, {"0 ", false}, {"01", true},
               {"12", true},  {" 7", true},  {"x1", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(DatePresent(c.month), c.present) << '"' << c.month << '"';
  }
}

class RecordFileTest : public ScenarioTest {};

// A record using every byte value a field may hold, different in every field.
ContactRecord Filled(int seed) {
  ContactRecord record;
  for (int i = 0; i < kRecordLength; ++i) {
    record.bytes[static_cast<size_t>(i)] = static_cast<char>(32 + (i * 7 + seed) % 224);
  }
  if (record.IsDeleted()) record.bytes[25] = 'L';
  return record;
}

TEST_F(RecordFileTest, ARecordWrittenAndReadBackIsTheSame572Bytes) {
  const ContactRecord first = Filled(1);
  const ContactRecord second = Filled(2);
  WriteRecord(1, first);
  WriteRecord(2, second);
  // The file is the records end to end: no header, no separators.
  EXPECT_EQ(dir.Read("zeb.dat"), first.bytes + second.bytes);
  EXPECT_EQ(ReadRecord(1), first);
  EXPECT_EQ(ReadRecord(2), second);

  // Rewriting a slot in place changes that slot only.
  WriteRecord(1, second);
  EXPECT_EQ(dir.Read("zeb.dat"), second.bytes + second.bytes);
  EXPECT_FALSE(dataFile.IsOpen()) << "each operation closes the file again";
}

TEST_F(RecordFileTest, MarkingWritesTheDeletedMarkAndBlanksIntoLastNameOnly) {
  ContactRecord record = Contact("Smith", "John", "friend");
  WriteRecord(1, record);
  WriteRecord(2, Contact("Jones", "Ann"));
  MarkRecordDeleted(1, record);
  const std::string bytes = dir.Read("zeb.dat");
  ASSERT_EQ(bytes.size(), 2u * kRecordLength);
  EXPECT_EQ(bytes.substr(25, 15), "\x7F" + std::string(14, ' '));
  EXPECT_EQ(bytes.substr(0, 25), Contact("", "John").bytes.substr(0, 25));
  EXPECT_EQ(bytes.substr(40, 25), std::string("friend") + std::string(19, ' '));
  EXPECT_TRUE(ReadRecord(1).IsDeleted());
  EXPECT_FALSE(ReadRecord(2).IsDeleted());
}

TEST_F(RecordFileTest, SlotsOutsideTheFileAreFailuresNotGarbage) {
  WriteRecord(1, Contact("Smith", "John"));
  // Reading past the end, or slot 0.
  for (int n : {0, 2, 5}) {
    try {
      ReadRecord(n);
      ADD_FAILURE() << "slot " << n << " was read";
    } catch (const Failure& f) {
      EXPECT_EQ(f.number, 63) << "slot " << n;
    }
  }
  // Writing beyond the next free slot would leave a hole of zero bytes.
  EXPECT_THROW(WriteRecord(3, Contact("Gap", "X")), Failure);
  EXPECT_THROW(WriteRecord(0, Contact("Zero", "X")), Failure);
  EXPECT_EQ(dir.Read("zeb.dat").size(), static_cast<size_t>(kRecordLength));
  WriteRecord(2, Contact("Next", "X"));
  EXPECT_EQ(ReadRecord(2).Get(Field::lastName), "Next");
}

TEST_F(RecordFileTest, ClearingLeavesAnEmptyDataFile) {
  WriteRecord(1, Contact("Smith", "John"));
  ClearDataFile();
  ASSERT_TRUE(dir.Exists("zeb.dat"));
  EXPECT_EQ(dir.Read("zeb.dat"), "");
  EXPECT_EQ(NewFilesLeft(dir), std::set<std::string>{});
}

}  // namespace
}  // namespace tellara::testing
