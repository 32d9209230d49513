// The records each host call-out builds, byte by byte.
#include "host/host_calls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "emulator/host_emulator.h"
#include "host/host_exception.h"
#include "host/ids.h"
#include "tests/support/dirty_stack.h"
#include "tests/support/record_bytes.h"

namespace brisko {
namespace {

using test::Bytes;
using test::RecordBuilder;

using test::dirtyStack;

class HostCallsTest : public ::testing::Test {
 protected:
  // Installs host_ as the current host before each test, so every host:: call made inside the test
  // is recorded by this emulator.
  void SetUp() override { host::setCurrent(&host_); }
  // Clears the current host after each test, because host_ is destroyed with the fixture and a
  // later test must not reach it through a stale pointer.
  void TearDown() override { host::setCurrent(nullptr); }
  // The messages sent, in order.
  std::vector<emu::HostCall> sent() const { return host_.callsOf(emu::HostCall::Op::SendToHost); }
  // The 30-byte message around a record pointer: p1 is the address of the
  // record (compared through the record's bytes), every other field as given.
  static Bytes message(std::uint32_t id, const Bytes& sentMessage, std::uint32_t p2 = 0,
                       std::uint32_t hdr3 = 0) {
    // Offset 22 of the 30-byte message holds p1. The expected bytes reuse the actual p1, so
    // without this check a null record pointer would still compare equal.
    EXPECT_NE(test::u32At(sentMessage, 22), 0u) << "p1 points to the record";
    // Only the message id, p2, hdr3 and the layout are really compared here; what p1 points to is
    // checked separately through sent()[i].record.
    return test::messageBytes(id, test::u32At(sentMessage, 22), p2, hdr3);
  }
  emu::HostEmulator host_;  // a host object only: no plug-in behind it
};

TEST_F(HostCallsTest, InsertActionShortAndLongForms) {
  const char text[] = "Linki";
  // Each host call is preceded by dirtyStack(), so that zero bytes expected in the records below
  // are meant to come from the call itself and not from earlier stack contents.
  dirtyStack();
  host::InsertAction({30, 109010, 1, 0x01000010, text, 109001, 0, 0, host::ActionForm::Short74});
  dirtyStack();
  host::InsertAction(
      {109101, 0x11000000, -1, 0x000B0000, text, 109114, 50, 7, host::ActionForm::Long78});
  // Each insertion sends exactly one message; only the first message's bytes are compared below.
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent()[0].message, message(10101, sent()[0].message));

  // Builds the expected ActionInfo record. cnt is always -2, mask 863 and statusMask 0xFFFFFFFF,
  // and the text field is the address of the caller's own text, so the record points at the
  // caller's array rather than at a copy.
  auto insertion = [&](std::uint16_t size, std::uint32_t id, std::uint32_t parent,
                       std::int32_t position, std::uint32_t status, std::uint32_t param,
                       std::uint16_t width, std::uint16_t height) {
    return test::ActionInfoBytes{size,   id,         parent,         -2,    position, 863,
                                 status, 0xFFFFFFFF, ptrValue(text), param, width,    height}
        .bytes();
  };
  // The Insertion lists the parent first, while the record lists size, id and parent. So {30,
  // 109010, ...} becomes id 109010 with parent 30, and Short74 gives the 74-byte size.
  EXPECT_EQ(sent()[0].record, insertion(74, 109010, 30, 1, 0x01000010, 109001, 0, 0));
  // The Long78 form yields a 78-byte record. Its width 50 and height 7 land in the last two
  // fields.
  EXPECT_EQ(sent()[1].record, insertion(78, 0x11000000, 109101, -1, 0x000B0000, 109114, 50, 7));
}

TEST_F(HostCallsTest, ADefaultInsertionIsZeroButItsPositionAndMasks) {
  dirtyStack();
  // A value-initialised Insertion is expected to produce the 74-byte form.
  host::InsertAction(host::Insertion{});
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].record,
            (test::ActionInfoBytes{74, 0, 0, -2, -1, 863, 0, 0xFFFFFFFF, 0, 0, 0, 0}.bytes()));
}

TEST_F(HostCallsTest, StatusTextAndValueChanges) {
  dirtyStack();
  // The ActionRef is {id, parent, cnt}: here id 109010, parent 30, cnt 7. The status and
  // statusMask arguments both land as 1, under mask 1.
  host::SetActionStatus({109010, 30, 7}, 1, 1);
  dirtyStack();
  // A text change uses mask 64 and leaves status and statusMask zero; its text pointer is taken
  // from the actual record below.
  host::SetActionText({109012, 109010, -2}, "abc");
  dirtyStack();
  host::SetActionValue({0x1101AA3B, 109101, -2}, "10", false);
  dirtyStack();
  // Passing true raises the mask from 64 to 65600, which is 64 + 65536, as the fourth expected
  // record shows.
  host::SetActionValue({0x1101AA3F, 109101, -2}, "xyz", true);
  ASSERT_EQ(sent().size(), 4u);

  // Builds the expected 74-byte change record with position 0; fields after the text pointer keep
  // their defaults.
  auto change = [](std::uint32_t id, std::uint32_t parent, std::int32_t cnt, std::uint32_t mask,
                   std::uint32_t status, std::uint32_t statusMask, std::uint32_t text) {
    return test::ActionInfoBytes{74, id, parent, cnt, 0, mask, status, statusMask, text}.bytes();
  };
  // Reads the text pointer at offset 50 of the actual record, so that pointer is accepted as sent;
  // the text it points to is not compared here.
  auto textOf = [&](int i) { return test::u32At(sent()[i].record, 50); };
  EXPECT_EQ(sent()[0].message, message(10108, sent()[0].message));
  EXPECT_EQ(sent()[0].record, change(109010, 30, 7, 1, 1, 1, 0));
  EXPECT_EQ(sent()[1].message, message(10108, sent()[1].message));
  EXPECT_EQ(sent()[1].record, change(109012, 109010, -2, 64, 0, 0, textOf(1)));
  EXPECT_EQ(sent()[2].message, message(10110, sent()[2].message));
  EXPECT_EQ(sent()[2].record, change(0x1101AA3B, 109101, -2, 64, 0, 0, textOf(2)));
  // Only the record is compared for the fourth call; its message is not checked.
  EXPECT_EQ(sent()[3].record, change(0x1101AA3F, 109101, -2, 65600, 0, 0, textOf(3)));
}

TEST_F(HostCallsTest, GetActionValueOffersNoBufferAndCopiesTheAnswer) {
  char hostText[] = "123";
  // The emulator answers kGetActionValue with the address of hostText, and the plug-in reads a C
  // string from that address.
  host_.answerWith(msg::kGetActionValue, static_cast<int>(ptrValue(hostText)));
  dirtyStack();
  std::string value = host::GetActionValue({0x1101AA3A, 109101, -2}, true);
  EXPECT_EQ(value, "123");
  // Changing the host's buffer after the call must leave value unchanged, which shows that value
  // holds its own copy.
  hostText[0] = 'X';
  EXPECT_EQ(value, "123") << "the answer is copied";
  ASSERT_EQ(sent().size(), 1u);
  // The request offers no buffer, since the text field is zero. The `true` flag shows up as mask
  // 65600.
  const Bytes expected = test::ActionInfoBytes{74, 0x1101AA3A, 109101, -2, 0, 65600}.bytes();
  EXPECT_EQ(sent()[0].record, expected);
  EXPECT_EQ(sent()[0].message, message(10106, sent()[0].message));

  // A null answer must give an empty string and must not dereference the pointer.
  host_.answerWith(msg::kGetActionValue, 0);
  dirtyStack();
  EXPECT_EQ(host::GetActionValue({0x1101AA3A, 109101, -2}, false), "") << "null is empty";
  // With `false`, the mask at offset 30 is 64, the same mask that SetActionValue uses without its
  // flag.
  EXPECT_EQ(test::u32At(sent()[1].record, 30), 64u);
}

TEST_F(HostCallsTest, ActionHandleIconAndCallAction) {
  host_.answerWith(msg::kGetActionHandle, 9);
  dirtyStack();
  // The answer registered for kGetActionHandle comes back unchanged as the return value.
  EXPECT_EQ(host::GetActionHandle({3, 0, 77}), 9);
  dirtyStack();
  // The four arguments land in the icon record as the third, fourth, seventh and eighth u32
  // fields; the fixed fields 0 and 1 sit between them.
  host::RegisterIcon(109002, 2, 0x10000000, 101);
  const char status[] = "www.a.pl";  // p2 1234: p1 is the status text
  ActionNotify notify{kActionNotifySize, 109040, 200, 77, 12, 0, ptrValue(status), 1234};
  // CallAction sends a notification record that the caller has already filled in; it is the third
  // message.
  host::CallAction(notify);
  ASSERT_EQ(sent().size(), 3u);
  EXPECT_EQ(sent()[0].message, message(10117, sent()[0].message));
  // The handle request is a bare 12-byte record holding id, parent and cnt, with no size prefix.
  EXPECT_EQ(sent()[0].record, (RecordBuilder{}.u32(3).u32(0).u32(77).bytes));
  EXPECT_EQ(sent()[1].message, message(10130, sent()[1].message));
  RecordBuilder icon;
  // The 36-byte icon record: a u16 size, two gap bytes, six u32 fields and eight trailing zero
  // bytes (2 + 2 + 24 + 8 = 36).
  icon.u16(36).zeros(2).u32(109002).u32(2).u32(0).u32(1).u32(0x10000000).u32(101).zeros(8);
  // The two gap bytes carry nothing for the host; like every unnamed byte they are zero.
  EXPECT_EQ(sent()[1].record, icon.bytes);
  EXPECT_EQ(sent()[2].message, message(10103, sent()[2].message));
  // Both the record bytes and, through call.text, the text at p1 are checked.
  EXPECT_EQ(sent()[2].record, test::notifyBytes(109040, 200, 77, 12, ptrValue(status), 1234));
  EXPECT_EQ(sent()[2].text, "www.a.pl") << "the host reads the status text p1 points to";
}

TEST_F(HostCallsTest, ContactCountPluginValueAndValueToText) {
  // Answers are registered per message id before any call is made, and each call picks up its own
  // answer.
  host_.answerWith(msg::kGetContactCount, 3);
  host_.answerWith(msg::kGetPluginValue, 3);
  dirtyStack();
  EXPECT_EQ(host::GetContactCount(), 3);
  dirtyStack();
  EXPECT_EQ(host::GetPluginValue(5), 3);
  char buffer[52] = {};
  dirtyStack();
  host::ValueToText(3, buffer);
  ASSERT_EQ(sent().size(), 3u);
  // These three calls send only a message and no record. GetContactCount sets hdr3 to 0xFFFFFFFF,
  // GetPluginValue passes 5 as p1, and ValueToText passes the value 3 as p1 and the caller's
  // 52-byte buffer as p2.
  EXPECT_EQ(sent()[0].message, test::messageBytes(201, 0, 0, 0xFFFFFFFF));
  EXPECT_EQ(sent()[1].message, test::messageBytes(245, 5));
  EXPECT_EQ(sent()[2].message, test::messageBytes(26, 3, ptrValue(buffer)));
}

TEST_F(HostCallsTest, RegisterConfigColumnIsTheWholeMessage) {
  static const char key[] = "Brisko/cfg_x";
  static const char def[] = "-1";
  dirtyStack();
  // The default text is passed as a pointer value and the key as a char pointer; both end up as
  // pointers in the message.
  host::RegisterConfigColumn(109128, 1, ptrValue(def), key);
  ASSERT_EQ(sent().size(), 1u);
  // No separate record is sent. The message's size field, 39, equals its whole length: 2 + 4 + 16
  // + 1 + 4 + 4 + 4 + 4 bytes.
  EXPECT_EQ(sent()[0].message, (RecordBuilder{}
                                    .u16(39)
                                    .u32(1102)
                                    .zeros(16)
                                    .u8(0)
                                    .u32(109128)
                                    .u32(1)
                                    .ptr(def)
                                    .ptr(key)
                                    .bytes));
}

TEST_F(HostCallsTest, TableReads) {
  static const char text[] = "opis";
  // raw is read by reference inside the hook, so changing raw below changes the answer of every
  // later read.
  std::uint32_t raw = ptrValue(text);  // what every table read answers
  // Every GetValue call from the plug-in ends here: the hook writes raw into the value and returns
  // 0.
  host_.hooks().getValue = [&raw](int, int, int, ConfigValue& value) {
    value.value = raw;
    return std::optional<int>(0);
  };
  dirtyStack();
  // A contact string read is expected to be table 1, row 7, column 18, with a text wanted: args
  // {1, 7, 18, 1, 0, 0}.
  EXPECT_EQ(host::GetContactString(7, 18), "opis");
  dirtyStack();
  // A config read uses table 0 and row 0, with the column id in third place.
  EXPECT_EQ(host::GetConfigString(109119), "opis");
  raw = 0;
  dirtyStack();
  EXPECT_EQ(host::GetConfigString(109119), "") << "null is the empty text";
  // 0xFFFFFFFF read as a signed int gives the -1 expected below.
  raw = 0xFFFFFFFF;
  dirtyStack();
  // Reading an int uses 0 in the fourth argument, where string reads use 1.
  EXPECT_EQ(host::GetConfigInt(109115), -1);
  // No contact rows were added to host_, and the row lookup for index 4 is expected to answer -1.
  EXPECT_EQ(host::GetContactId(4), -1) << "no such row";
  // One entry per read in order: four GetValue calls with six args each, then the GetRowId call
  // with table 1 and index 4.
  std::vector<std::vector<int>> expected = {{1, 7, 18, 1, 0, 0},
                                            {0, 0, 109119, 1, 0, 0},
                                            {0, 0, 109119, 1, 0, 0},
                                            {0, 0, 109115, 0, 0, 0},
                                            {1, 4}};
  std::vector<std::vector<int>> reads;
  // Keeps only the two read ops from the whole call log, so message sends do not disturb the
  // comparison.
  for (const emu::HostCall& call : host_.calls()) {
    if (call.op == emu::HostCall::Op::GetValue || call.op == emu::HostCall::Op::GetRowId) {
      reads.push_back(call.args);
    }
  }
  EXPECT_EQ(reads, expected);
}

TEST(HostCallsWithoutHost, EveryCallIsSkipped) {
  // A plain TEST, not the fixture, so the current host is set to null explicitly.
  host::setCurrent(nullptr);
  // With no host, each query is expected to return zero or an empty string rather than fail.
  EXPECT_EQ(host::GetPluginId(), 0);
  EXPECT_EQ(host::GetContactCount(), 0);
  EXPECT_EQ(host::GetActionValue({1, 2, 3}, true), "");
  EXPECT_EQ(host::GetContactString(1, 18), "");
  EXPECT_EQ(host::GetConfigInt(109115), 0);
  EXPECT_EQ(host::GetHostState(), 0);
  EXPECT_EQ(host::GetContactId(3), 0);
  EXPECT_EQ(host::GetPluginInstance(), 0);
  HostMessage message{};
  EXPECT_EQ(host::SendToPlugin(1, message), 0);
  // The calls that return nothing only have to return.
  host::SetActionStatus({1, 2, 3}, 1, 1);  // must not crash
  host::SetError(1);
}

TEST(HostException, CarriesItsCodeAndTheShortRecord) {
  const HostMessage record{};
  // The exception keeps the code and the record pointer as given; message() is expected to return
  // the very same address.
  const cTException_Msg error(7, &record);
  EXPECT_EQ(error.code(), 7);
  EXPECT_EQ(error.message(), &record);
}

}  // namespace
}  // namespace brisko
