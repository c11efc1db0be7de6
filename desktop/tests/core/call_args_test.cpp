// Every argument form against accepted and refused JSON inputs.
#include <gtest/gtest.h>

#include "core/call_args.hpp"
#include "core/reply_json.hpp"

namespace pollux::core {
namespace {

// Names the argument readers as values, so that a table row can pick one and a loop can run the
// same payload through all of them.
enum class Form { Text, Bytes, OptionalText, OptionalU64, OptionalBool, AnyJson, Completion };

// Turns a result into one line of text, so values and errors of every type can be compared as
// strings. An optional argument that is absent still counts as success and shows as ok null.
template <class T>
std::string shown(const webhost::Result<T>& r) {
  return r ? "ok " + to_json_text(*r) : "error " + r.error();
}
// This overload is chosen over the template for completion results. Its second word tells whether
// the caller reported Ok or Err, which is separate from whether the argument itself could be read.
std::string shown(const webhost::Result<CompletionResult>& r) {
  if (!r) return "error " + r.error();
  return std::string(r->ok ? "ok Ok " : "ok Err ") + r->value.dump();
}

// Each form returns from its own case; the return after the switch is reached only by a value
// outside the enumeration.
std::string read(Form form, const CallArgs& args, std::string_view key) {
  switch (form) {
    case Form::Text: return shown(args.text(key));
    case Form::Bytes: return shown(args.bytes(key));
    case Form::OptionalText: return shown(args.optional_text(key));
    case Form::OptionalU64: return shown(args.optional_u64(key));
    case Form::OptionalBool: return shown(args.optional_bool(key));
    case Form::AnyJson: return shown(args.any_json(key));
    case Form::Completion: return shown(args.completion_result(key));
  }
  return {};
}

// One row: the reader to use, the payload text, and the exact line that the shown functions must
// produce for key k.
struct FormCase {
  Form form;
  std::string payload;
  std::string expected;  // "ok <json>" or the error's reason after the key and command
};

// The form prints as its position in the enumeration, from 0 for Text to 6 for Completion.
void PrintTo(const FormCase& c, std::ostream* os) {
  *os << "form" << static_cast<int>(c.form) << " " << c.payload;
}

const std::string kMissing = "error invalid argument `k` for command `cmd`: command cmd missing required key k";

// Adds the prefix that names the key and the command, so the constants below hold only the reason
// for each refusal.
std::string refused(std::string_view reason) {
  return "error invalid argument `k` for command `cmd`: " + std::string(reason);
}

class ArgumentForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(ArgumentForms, AcceptOrRefuse) {
  const auto& c = GetParam();
  // The payload is a named local declared before the reader, so it outlives the reader whether or
  // not that keeps a reference to it.
  const Payload payload = c.payload;
  const CallArgs args("cmd", payload);
  EXPECT_EQ(read(c.form, args, "k"), c.expected) << c.payload;
}

// Each form has one reason for every unsuitable value: for bytes, a 256, a quoted string and a
// null all give the same text. There is none for arbitrary JSON, which accepts whatever value is
// present.
const auto kText = refused("expected a string");
const auto kBytes = refused("expected an array of integers from 0 to 255");
const auto kOptText = refused("expected a string or null");
const auto kU64 = refused("expected a non-negative integer or null");
const auto kBool = refused("expected true, false or null");
const auto kCompletion = refused("expected an object with exactly one member, \"Ok\" or \"Err\"");

// Absent and null are told apart. Plain text refuses both, each with its own message; optional
// forms read both as null; arbitrary JSON accepts null but needs the key. Integers are judged by
// how they are written: 1.0 and 1e2 are refused although whole, and so is -0 in a byte array. The
// unsigned range ends at 18446744073709551615, and one more is refused, not wrapped. Objects come
// back with sorted keys, so b before a in the input shows as a before b.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentForms,
    ::testing::Values(
        FormCase{Form::Text, R"({"k":"abc"})", R"(ok "abc")"},
        FormCase{Form::Text, R"({"k":"\u00e9\n", "other": 1})", "ok \"\xC3\xA9\\n\""},
        FormCase{Form::Text, R"({"k":1})", kText},
        FormCase{Form::Text, R"({"k":null})", kText},
        FormCase{Form::Text, R"({"K":"abc"})", kMissing},
        FormCase{Form::Text, R"({})", kMissing},
        FormCase{Form::Bytes, R"({"k":[0,1,255]})", "ok [0,1,255]"},
        FormCase{Form::Bytes, R"({"k":[]})", "ok []"},
        FormCase{Form::Bytes, R"({"k":[ 7 , 8 ]})", "ok [7,8]"},
        FormCase{Form::Bytes, R"({"k":[256]})", kBytes},
        FormCase{Form::Bytes, R"({"k":[-1]})", kBytes},
        FormCase{Form::Bytes, R"({"k":[-0]})", kBytes},
        FormCase{Form::Bytes, R"({"k":[1.0]})", kBytes},
        FormCase{Form::Bytes, R"({"k":[1e2]})", kBytes},
        FormCase{Form::Bytes, R"({"k":[1E0]})", kBytes},
        FormCase{Form::Bytes, R"({"k":["1"]})", kBytes},
        FormCase{Form::Bytes, R"({"k":[[1]]})", kBytes},
        FormCase{Form::Bytes, R"({"k":"AAEC"})", kBytes},
        FormCase{Form::Bytes, R"({"k":{"0":1}})", kBytes},
        FormCase{Form::Bytes, R"({"k":null})", kBytes},
        FormCase{Form::Bytes, R"({})", kMissing},
        FormCase{Form::OptionalText, R"({"k":"x"})", R"(ok "x")"},
        FormCase{Form::OptionalText, R"({"k":null})", "ok null"},
        FormCase{Form::OptionalText, R"({})", "ok null"},
        FormCase{Form::OptionalText, R"({"k":false})", kOptText},
        FormCase{Form::OptionalU64, R"({"k":52428800})", "ok 52428800"},
        FormCase{Form::OptionalU64, R"({"k":0})", "ok 0"},
        FormCase{Form::OptionalU64, R"({"k":18446744073709551615})", "ok 18446744073709551615"},
        FormCase{Form::OptionalU64, R"({"k":null})", "ok null"},
        FormCase{Form::OptionalU64, R"({})", "ok null"},
        FormCase{Form::OptionalU64, R"({"k":18446744073709551616})", kU64},
        FormCase{Form::OptionalU64, R"({"k":-1})", kU64},
        FormCase{Form::OptionalU64, R"({"k":1.5})", kU64},
        FormCase{Form::OptionalU64, R"({"k":1.0})", kU64},
        FormCase{Form::OptionalU64, R"({"k":1e2})", kU64},
        FormCase{Form::OptionalU64, R"({"k":"5"})", kU64},
        FormCase{Form::OptionalU64, R"({"k":true})", kU64},
        FormCase{Form::OptionalBool, R"({"k":true})", "ok true"},
        FormCase{Form::OptionalBool, R"({"k":false})", "ok false"},
        FormCase{Form::OptionalBool, R"({"k":null})", "ok null"},
        FormCase{Form::OptionalBool, R"({})", "ok null"},
        FormCase{Form::OptionalBool, R"({"k":1})", kBool},
        FormCase{Form::OptionalBool, R"({"k":"true"})", kBool},
        FormCase{Form::AnyJson, R"({"k":null})", "ok null"},
        FormCase{Form::AnyJson, R"({"k":{"b":1,"a":[true,"x"]}})", R"(ok {"a":[true,"x"],"b":1})"},
        FormCase{Form::AnyJson, R"({"k":-2.5})", "ok -2.5"},
        FormCase{Form::AnyJson, R"({})", kMissing},
        FormCase{Form::Completion, R"({"k":{"Ok":{"b":2,"a":1}}})", R"(ok Ok {"a":1,"b":2})"},
        FormCase{Form::Completion, R"({"k":{"Err":"nope"}})", R"(ok Err "nope")"},
        FormCase{Form::Completion, R"({"k":{"Ok":null}})", "ok Ok null"},
        FormCase{Form::Completion, R"({"k":{"Ok":1,"Err":2}})", kCompletion},
        FormCase{Form::Completion, R"({"k":{}})", kCompletion},
        FormCase{Form::Completion, R"({"k":{"ok":1}})", kCompletion},
        FormCase{Form::Completion, R"({"k":[{"Ok":1}]})", kCompletion},
        FormCase{Form::Completion, R"({"k":"Ok"})", kCompletion},
        FormCase{Form::Completion, R"({})", kMissing}));

// A raw byte payload makes every keyed argument invalid, optional ones included.
TEST(ArgumentForms, BytePayloadRefusesEveryKeyedForm) {
  const Payload payload = std::vector<std::uint8_t>{1, 2, 3};
  const CallArgs args("cmd", payload);
  const auto expected =
      refused("expected a value for key k but the call used a byte payload");
  // All forms give the same message, so the kind of payload decides before the wanted type does,
  // and the optional forms must not report null here.
  for (const Form form : {Form::Text, Form::Bytes, Form::OptionalText, Form::OptionalU64,
                          Form::OptionalBool, Form::AnyJson, Form::Completion}) {
    EXPECT_EQ(read(form, args, "k"), expected);
  }
}

TEST(ArgumentForms, PayloadThatIsNotAnObjectRefusesEveryKeyedForm) {
  // The optional form is the telling one: it reads an absent key as null, so these refusals show
  // that broken text is not taken for a missing key. The inputs include an unclosed object, a
  // number with a leading zero and text after a complete object.
  for (const std::string text : {"[1]", "", "{\"k\":1", "{\"k\":01}", "null", "{\"k\":1} x"}) {
    const Payload payload = text;
    const CallArgs args("cmd", payload);
    EXPECT_EQ(read(Form::OptionalText, args, "k"),
              refused("the arguments are not a JSON object"))
        << text;
  }
}

TEST(ArgumentForms, KeysCompareExactlyAfterDecodingEscapes) {
  const Payload payload = std::string(R"({"\u006b":"escaped", "k ":"blank"})");
  const CallArgs args("cmd", payload);
  EXPECT_EQ(shown(args.text("k")), R"(ok "escaped")");
}

// Byte members sent beside the text read exactly as the same arguments with the arrays in the
// text: every form, for a member that is one, holds one, or only looks like one.
TEST(ArgumentForms, ByteMembersBesideTheTextReadAsArraysInIt) {
  // A string made of this prefix and an index stands for the byte array at that index: 0 for the
  // three bytes, 1 for the empty array.
  const webhost::ByteMembers members{"__pollux_bytes_q7_", {{1, 2, 255}, {}}};
  // Index 2 is past the end, and the next two strings have a trailing blank or no index, so these
  // are the ones that only look like members. The last text lacks the key k altogether.
  const std::string texts[] = {
      R"({"k":"__pollux_bytes_q7_0"})",
      R"({"k":"__pollux_bytes_q7_1"})",
      R"({"k":{"Ok":"__pollux_bytes_q7_0"}})",
      R"({"k":["__pollux_bytes_q7_0","__pollux_bytes_q7_1"]})",
      R"({"k":"__pollux_bytes_q7_2"})",
      R"({"k":"__pollux_bytes_q7_0 "})",
      R"({"k":"__pollux_bytes_q7_"})",
      R"({"k":"__pollux_bytes_q7_0","k2":1})",
      R"({"other":"__pollux_bytes_q7_0"})",
  };
  for (const auto& text : texts) {
    const Payload beside = text;
    // The reference has the arrays written into the text first and is then read without any byte
    // members, so it takes the ordinary path.
    const Payload inlined = webhost::inline_byte_members(text, members);
    const CallArgs fast("cmd", beside, &members);
    const CallArgs reference("cmd", inlined);
    for (const Form form : {Form::Text, Form::Bytes, Form::OptionalText, Form::OptionalU64,
                            Form::OptionalBool, Form::AnyJson, Form::Completion}) {
      // The shown lines are compared, so a refusal must match in its wording too and not just in
      // being a refusal.
      EXPECT_EQ(read(form, fast, "k"), read(form, reference, "k")) << text << " form " << static_cast<int>(form);
    }
  }
  // Agreement alone would also hold if both readers refused everything, so one result is fixed
  // here by value.
  const Payload one = texts[0];
  EXPECT_EQ(read(Form::Bytes, CallArgs("cmd", one, &members), "k"), "ok [1,2,255]");
}

}  // namespace
}  // namespace pollux::core
