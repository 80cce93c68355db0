// Decoding: type texts, primitive conversions, date-times, failures, charsets.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/exceptions.h"
#include "quorvane_sdk/logging.h"
#include "quorvane_sdk/models/advanced_concepts.h"
#include "quorvane_sdk/models/analysis.h"
#include "quorvane_sdk/models/animation_report_properties.h"
#include "quorvane_sdk/models/collection_meta.h"
#include "quorvane_sdk/models/dimensional_function_pressure.h"
#include "quorvane_sdk/models/dimensional_kinematic_viscosity.h"
#include "quorvane_sdk/models/fluid_numerics.h"
#include "quorvane_sdk/models/folder.h"
#include "quorvane_sdk/models/log_entry.h"
#include "quorvane_sdk/models/mrf_rotating_zone.h"
#include "quorvane_sdk/models/one_of_animation_output_settings.h"
#include "quorvane_sdk/models/one_of_dimensional_function_pressure_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_rotation_speed_value.h"
#include "quorvane_sdk/models/project.h"
#include "quorvane_sdk/models/simulation_spec.h"
#include "quorvane_sdk/models/time_step_animation_output_settings.h"
#include "quorvane_sdk/models/topological_reference.h"

namespace quorvane_sdk {
namespace {

using models::CollectionMeta;
using models::DimensionalKinematicViscosity;

TEST(DecodeTest, ListsMapsAndNull) {
  EXPECT_TRUE(deserialize<std::vector<models::Project>>(std::string_view("[]"))->empty());
  EXPECT_FALSE(deserialize<std::vector<models::Project>>(std::string_view("null")));
  const auto m = deserialize<OrderedMap<std::int64_t>>(std::string_view(R"({"b": 2, "a": 1})"));
  ASSERT_EQ(m->size(), 2u);
  EXPECT_EQ(m->begin()->first, "b");
  const auto e = deserialize<models::LogEntry>(
      std::string_view(R"({"details": {"n": 12345678901234567890123, "s": [1, {"x": null}]}})"));
  ASSERT_TRUE(e->details());
  EXPECT_EQ((*e->details())["s"].dump(), R"([1,{"x":null}])");
}

TEST(DecodeTest, PrimitiveConversions) {
  EXPECT_EQ(*deserialize<std::int64_t>(std::string_view("7.9")), 7);
  EXPECT_EQ(*deserialize<std::int64_t>(std::string_view("-7.9")), -7);
  EXPECT_EQ(*deserialize<std::int64_t>(std::string_view("\"12\"")), 12);
  EXPECT_THROW(deserialize<std::int64_t>(std::string_view("\"1.5\"")), std::invalid_argument);
  const Number n = *deserialize<Number>(std::string_view("5"));
  EXPECT_FALSE(n.is_whole());
  EXPECT_EQ(to_json_text(n), "5.0");
  EXPECT_EQ(*deserialize<Number>(std::string_view("\"2.5\"")), Number(2.5));
  EXPECT_THROW(deserialize<Number>(std::string_view("\"abc\"")), std::invalid_argument);
  EXPECT_EQ(*deserialize<std::string>(std::string_view("123")), "123");
  EXPECT_EQ(*deserialize<std::string>(std::string_view("plain letters")), "plain letters");
  EXPECT_EQ(*deserialize<bool>(std::string_view("true")), true);
}

TEST(DecodeTest, RecordsTakeThePresentKeysAndDefaults) {
  const auto spec = deserialize<models::SimulationSpec>(std::string_view(R"({"name": "S"})"));
  EXPECT_EQ(spec->version(), "20.0");
  const auto nulled =
      deserialize<models::SimulationSpec>(std::string_view(R"({"name": "S", "version": null})"));
  EXPECT_FALSE(nulled->version());
  const auto v = deserialize<DimensionalKinematicViscosity>(
      std::string_view(R"({"unit": "m\u00b2/s", "value": 1e-6})"));
  EXPECT_EQ(v->unit(), "m²/s");
  EXPECT_EQ(to_json_text(*v), R"({"value": 1e-06, "unit": "m\u00b2/s"})");
}

// What decoding a text gives, as comparable text: the value written back, or the failure.
template <class T, class F>
std::string outcome(F&& decode) {
  try {
    const std::optional<T> value = decode();
    return value ? to_json_text(*value) : "null";
  } catch (const std::exception& e) {
    return std::string("failure ") + typeid(e).name() + ": " + e.what();
  }
}

// Objects and arrays are read from the text in one pass; whatever that pass does not take as
// it comes is judged again on a parsed tree. Either way the result must be that of decoding the
// tree itself.
template <class T>
void expect_as_from_tree(std::string_view text) {
  const std::string from_text = outcome<T>([&] { return deserialize<T>(text); });
  const std::string from_tree =
      outcome<T>([&] { return deserialize_json<T>(Json::parse(text.begin(), text.end())); });
  EXPECT_EQ(from_text, from_tree) << text;
}

TEST(DecodeTest, TextReadsAsItsTree) {
  for (const char* text : {
           // conversions inside nested records, members chosen by a tag that is not first
           R"({"rotatingZones": [{"name": "Z", "type": "MULTI_REFERENCE_FRAME",
               "origin": {"value": {"x": 1, "y": "2.5", "z": true}, "unit": 7},
               "angularVelocity": {"value": {"value": 3, "type": "CONSTANT"}, "unit": "rad/s"},
               "topologicalReference": {"entities": ["a", 1.5], "sets": []}}]})",
           // an unknown tag, a tag that is no text, undeclared and escaped keys
           R"({"rotatingZones": [{"type": "FUTURE_ZONE", "x": [1, {"y": null}]}, {"type": 5}],
               "extra": {"deep": [1, 2.5, "x", null, true]}})",
           R"({"rotatingZones": [{"na\u006de": "Z", "type": "MULTI_\u0052EFERENCE_FRAME",
               "origin": {"\u0075nit": "m", "value": {"x": 1}}}]})",
           // keys that a long declared key begins or extends, or that differ from it in the middle
           R"({"rotatingZones": [{"type": "MULTI_REFERENCE_FRAME",
               "topologicXlReference": {"entities": ["x"]}, "topologicalReferenc": 1,
               "topologicalReferenceX": 2, "topologicalReference": {"entities": ["a"]}}]})",
           // nulls, missing tags, wrong kinds
           R"({"rotatingZones": null})",
           R"({"rotatingZones": [null]})",
           R"({"rotatingZones": [{"name": "Z"}]})",
           R"({"rotatingZones": {"a": 1}})",
           R"({"rotatingZones": [{"type": "MULTI_REFERENCE_FRAME", "origin": [1]}]})",
           R"([{"rotatingZones": []}, {}])",
       }) {
    expect_as_from_tree<models::AdvancedConcepts>(text);
  }
  expect_as_from_tree<std::vector<models::AdvancedConcepts>>(R"([{"rotatingZones": []}, {}])");
  for (const char* text : {
           R"({"numberOfItems": 7.9, "name": 12, "createdAt": "2024-01-02T03:04:05Z"})",
           R"({"numberOfItems": "12", "name": true, "name": "twice"})",
           R"({"numberOfItems": 18446744073709551615})",
           R"({"numberOfItems": 123456789012345678901234567890})",
           R"({"numberOfItems": true, "createdAt": "not a time"})",
           R"({"createdAt": 20240102})",
           // keys that a declared key begins or extends, and the empty key
           R"({"nam": "A", "": "B", "name": "N", "names": "C", "name\"": "D", "numberOfItem": 4,
               "numberOfItems": 5, "numberOfItemsX": 6})",
           // the same about the first eight characters, which are compared as one word
           R"({"spaceI": "a", "spaceIdx": "c", "spaceId": "b", "folderIe": "h", "folderId": "f",
               "folderI": "e", "folderIdd": "g", "createdA": "x", "createdAu": "y",
               "parentFolderIe": "p", "parentFolderIdX": "r", "parentFolderId": "q",
               "resourceTypf": "s", "resourceType": "FOLDER"})",
       }) {
    expect_as_from_tree<models::Folder>(text);
  }
  expect_as_from_tree<OrderedMap<models::OneOfDimensionalFunctionRotationSpeedValue>>(
      R"({"a": {"type": "CONSTANT", "value": 1.5}, "b": {"type": "EXPRESSION",
          "expression": "t"}, "c": {"type": "NEW", "n": 1}})");
  expect_as_from_tree<OrderedMap<std::int64_t>>(R"({"a": 1, "b": null})");
  // Defaults: a key left out takes its field's default and a null key unsets it, whatever the
  // order and repetition of the keys, in list items, family members and record fields.
  for (const char* text : {
           R"([{"type": "TIME_STEP", "name": "a"}])",
           R"([{"type": "TIME_STEP", "format": null, "frameRate": 5, "showCube": false}])",
           R"([{"frameRate": 5, "type": "TIME_STEP", "showCube": false, "format": "MP4",
                "format": null, "name": "b"}, {"type": "TIME_STEP", "showLegend": null,
                "showLegend": true, "fromFrameIndex": 2}])",
           R"([{"type": "PARTICLE_TRACE", "frameRate": null}, {"type": "SHAPE", "format": "X"},
               {"type": "NEW", "frameRate": 1}])",
       }) {
    expect_as_from_tree<std::vector<models::OneOfAnimationOutputSettings>>(text);
    expect_as_from_tree<std::vector<models::TimeStepAnimationOutputSettings>>(text);
    const std::string items(text);
    const std::string first = items.substr(1, items.find('}'));
    expect_as_from_tree<models::AnimationReportProperties>(
        R"({"reportType": "ANIMATION", "outputSettings": )" + first + "}");
  }
}

// A list or map where a text, number or boolean is declared stays as it came: the field is unset
// and the value goes back after the record's fields, as an undeclared key does.
template <class T>
void expect_kept(const char* text, const char* field, const char* held, const char* kept) {
  SCOPED_TRACE(text);
  const auto first = deserialize<T>(std::string_view(text));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->to_dict()[field].dump(), held);
  EXPECT_EQ(first->unknown_keys() ? first->unknown_keys()->dump() : "none", kept);
  const std::string once = to_json_text(*first);
  const auto again = deserialize<T>(once);
  EXPECT_EQ(to_json_text(*again), once);
  EXPECT_EQ(*again, *first);
  expect_as_from_tree<T>(text);
}

TEST(DecodeTest, ListOrMapForAPlainValueStaysAsItCame) {
  struct Case {
    const char* text;
    const char* field;
    const char* held;
    const char* kept;
  };
  const Case numerics[] = {
      {R"({"numCorrectors": [1, 2]})", "num_correctors", "null", R"({"numCorrectors":[1,2]})"},
      {R"({"smoothingParameter": {"a": 1}, "numCorrectors": 2})", "smoothing_parameter", "null",
       R"({"smoothingParameter":{"a":1}})"},
      {R"({"relaxationType": ["MANUAL"]})", "relaxation_type", "null",
       R"({"relaxationType":["MANUAL"]})"},
      {R"({"transonic": {}})", "transonic", "null", R"({"transonic":{}})"},
      {R"({"numCorrectors": [1, 2], "numCorrectors": 3})", "num_correctors", "3", "{}"},
      {R"({"numCorrectors": 3, "numCorrectors": [1, 2]})", "num_correctors", "null",
       R"({"numCorrectors":[1,2]})"},
  };
  for (const Case& c : numerics)
    expect_kept<models::FluidNumerics>(c.text, c.field, c.held, c.kept);
  expect_kept<models::TopologicalReference>(R"({"entities": ["a", ["b"]], "sets": ["s"]})",
                                            "entities", "null", R"({"entities":["a",["b"]]})");
  expect_kept<models::TopologicalReference>(R"({"entities": ["a", "b"], "sets": ["s", {}]})",
                                            "entities", R"(["a","b"])", R"({"sets":["s",{}]})");

  // A field set after decoding is written in place of the value kept under its key.
  auto numbers = *deserialize<models::FluidNumerics>(std::string_view(R"({"numCorrectors": [1]})"));
  numbers.set_num_correctors(4);
  EXPECT_EQ(to_json_text(numbers).find("[1]"), std::string::npos);
  EXPECT_EQ(sanitize_for_serialization(numbers)["numCorrectors"], 4);
}

// Where the conversion rules say that a conversion fails, it still fails with their texts; with
// no record around it, a list or map for a plain value fails as a value of the wrong kind.
TEST(DecodeTest, FailedConversionsKeepTheirTexts) {
  struct Case {
    std::function<void()> decode;
    const char* what;
  };
  const Case cases[] = {
      {[] { deserialize<models::FluidNumerics>(std::string_view(R"({"numCorrectors": "x"})")); },
       "cannot read \"x\" as a whole number: it must be decimal digits"},
      {[] { deserialize<models::Folder>(std::string_view(R"({"createdAt": [1]})")); },
       "Failed to parse `[1]` as datetime object"},
      {[] { deserialize<std::int64_t>(std::string_view("[1, 2]")); },
       "cannot decode an array as `int`"},
      {[] { deserialize<std::vector<std::string>>(std::string_view(R"(["a", {}])")); },
       "cannot decode an object as `str`"},
      {[] { deserialize_json<models::FluidNumerics>(Json::parse(R"({"transonic": "yes"})")); },
       "cannot decode a string as `bool`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.decode();
      ADD_FAILURE() << "no failure";
    } catch (const ApiException& e) {
      EXPECT_EQ(e.reason(), c.what);
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), c.what);
    }
  }
}

// A record built without a configuration turns the process-wide debug state off, as a fresh
// default configuration does; decoding a text does so when it builds a record, and only then.
TEST(DecodeTest, DecodingRecordsTurnsDebugOff) {
  using Settings = std::vector<models::OneOfAnimationOutputSettings>;
  const struct {
    const char* name;
    std::function<void()> decode;
    bool builds;
  } cases[] = {
      {"family members", [] { deserialize<Settings>(std::string_view(R"([{"type": "SHAPE"}])")); },
       true},
      {"list items",
       [] {
         deserialize<std::vector<models::TimeStepAnimationOutputSettings>>(
             std::string_view(R"([{"frameRate": 5}])"));
       },
       true},
      {"record fields",
       [] {
         deserialize<OrderedMap<models::AnimationReportProperties>>(
             std::string_view(R"({"a": {"outputSettings": null, "filters": {}}})"));
       },
       true},
      {"no record", [] { deserialize<Settings>(std::string_view("[]")); }, false},
      {"texts", [] { deserialize<std::vector<std::string>>(std::string_view(R"(["a"])")); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Configuration configuration;
    configuration.set_debug(true);
    c.decode();
    EXPECT_EQ(logging::wire_trace(), !c.builds);
    configuration.set_debug(false);
  }
}

TEST(DecodeTest, DecodedTextReplacesTheDefault) {
  using models::MRFRotatingZone;
  EXPECT_EQ(MRFRotatingZone().type(), "MULTI_REFERENCE_FRAME");
  for (const std::string type : {"M", "MULTI_REFERENCE_FRAME_WITH_A_LONGER_TEXT"}) {
    const auto zone = deserialize<MRFRotatingZone>(R"({"type": ")" + type + R"("})");
    EXPECT_EQ(zone->type(), type);
  }
  EXPECT_FALSE(deserialize<MRFRotatingZone>(std::string_view(R"({"type": null})"))->type());
}

// A repeated tag key: the member is chosen by the occurrence that the decoded value keeps (the
// last), so that decoding what encoding writes gives the same value again.
TEST(DecodeTest, RepeatedTagKeyChoosesByTheKeptOccurrence) {
  struct Case {
    const char* text;
    const char* tag;
    bool unknown;
  };
  const Case cases[] = {
      {R"({"type": "SIMERICS_ANALYSIS", "type": ""})", "", true},
      {R"({"type": "", "type": "SIMERICS_ANALYSIS"})", "SIMERICS_ANALYSIS", false},
      {R"({"type": "NEW", "name": "x", "type": "SIMERICS_ANALYSIS"})", "SIMERICS_ANALYSIS", false},
      {R"({"type": "SIMERICS_ANALYSIS", "type": null})", "", true},
      {R"({"type": "SIMERICS_ANALYSIS", "type": "NEW"})", "NEW", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto first = deserialize<models::Analysis>(std::string_view(c.text));
    EXPECT_EQ(first->tag(), c.tag);
    EXPECT_EQ(first->is_unknown(), c.unknown);
    const std::string once = to_json_text(*first);
    const auto again = deserialize<models::Analysis>(once);
    EXPECT_EQ(again->tag(), c.tag);
    EXPECT_EQ(to_json_text(*again), once);
    EXPECT_EQ(*again, *first);
    expect_as_from_tree<models::Analysis>(c.text);
  }
  expect_as_from_tree<std::vector<models::OneOfDimensionalFunctionRotationSpeedValue>>(
      R"([{"type": "CONSTANT", "value": 1, "type": "EXPRESSION", "expression": "t"},
          {"type": "EXPRESSION", "expression": "t", "type": "CONSTANT", "value": 1}])");
}

// A family's object is read again after its tag: the tag must not take room twice in the string
// buffer that the reader sizes by the text, even where it is most of the text; a tag with
// escapes still chooses its member.
TEST(DecodeTest, FamilyTagsOfAnyLengthAndEscapes) {
  using models::DimensionalFunctionPressure;
  const std::string long_tag(4000, 'A');
  const auto unknown =
      deserialize<DimensionalFunctionPressure>(R"({"value": {"type": ")" + long_tag + R"("}})");
  ASSERT_TRUE(unknown->value());
  EXPECT_EQ(unknown->value()->tag(), long_tag);
  EXPECT_TRUE(unknown->value()->is_unknown());
  const auto escaped = deserialize<DimensionalFunctionPressure>(
      std::string_view(R"({"value": {"type": "CONST\u0041NT", "value": 2.5}, "unit": "Pa"})"));
  EXPECT_EQ(escaped->value()->tag(), "CONSTANT");
  EXPECT_FALSE(escaped->value()->is_unknown());
  expect_as_from_tree<std::vector<DimensionalFunctionPressure>>(
      R"([{"value": {"type": ")" + long_tag + R"(", "x": ")" + long_tag + R"("}},
          {"value": {"type": "CONST\u0041NT", "value": 2.5}}])");
}

TEST(DecodeTest, TextAfterTheDocumentIsNoJson) {
  // Not JSON, so the text itself is the data, which is no record.
  EXPECT_THROW(deserialize<CollectionMeta>(std::string_view(R"({"total": 1} {"total": 2})")),
               ApiValueError);
  EXPECT_EQ(deserialize<CollectionMeta>(std::string_view("  {\"total\": 1}\n "))->total(), 1);
}

TEST(DecodeTest, WrongKindsFail) {
  EXPECT_THROW(deserialize<CollectionMeta>(std::string_view("[1]")), ApiValueError);
  EXPECT_THROW(
      deserialize<models::TopologicalReference>(std::string_view(R"({"entities": {"a": 1}})")),
      ApiValueError);
  EXPECT_THROW(deserialize<std::vector<std::string>>(std::string_view(R"({"a": 1})")),
               ApiValueError);
}

TEST(DecodeTest, DateTimesBothWays) {
  struct Case {
    const char* text;
    DateTime t;
  };
  const Case cases[] = {
      {"2021-03-04T05:06:07Z", {2021, 3, 4, 5, 6, 7, 0, 0}},
      {"2021-03-04T05:06:07.000120+00:00", {2021, 3, 4, 5, 6, 7, 120, 0}},
      {"2021-03-04 05:06:07.5-0530", {2021, 3, 4, 5, 6, 7, 500000, -(5 * 3600 + 30 * 60)}},
      {"2021-03-04T05:06", {2021, 3, 4, 5, 6, 0, 0, std::nullopt}},
      {"2021-03-04", {2021, 3, 4, 0, 0, 0, 0, std::nullopt}},
      {"Thu, 04 Mar 2021 05:06:07 GMT", {2021, 3, 4, 5, 6, 7, 0, 0}},
      {"March 4, 2021 05:06:07", {2021, 3, 4, 5, 6, 7, 0, std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto t = deserialize_json<DateTime>(Json(c.text));
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, c.t);
  }
  EXPECT_EQ(to_json_text(*deserialize_json<DateTime>(Json("2021-03-04T05:06:07Z"))),
            "\"2021-03-04T05:06:07+00:00\"");
}

TEST(DecodeTest, OffsetsWithSecondsReadAsTheWriterWritesThem) {
  struct Case {
    const char* text;
    int offset;
    int offset_microseconds;
    const char* written;  // null: the text itself
  };
  const Case cases[] = {
      {"2021-03-04T05:06:07+05:30:15", 19815, 0, nullptr},
      {"2021-03-04T05:06:07-05:30:15", -19815, 0, nullptr},
      {"2021-03-04T05:06:07.000120+00:00:01.500000", 1, 500000, nullptr},
      {"2021-03-04T05:06:07-00:00:00.000120", 0, -120, nullptr},
      {"2021-03-04T05:06:07-01:00:00.5", -3600, -500000, "2021-03-04T05:06:07-01:00:00.500000"},
      {"2021-03-04 05:06:07+053015", 19815, 0, "2021-03-04T05:06:07+05:30:15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto t = deserialize_json<DateTime>(Json(c.text));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->utc_offset_seconds, c.offset);
    EXPECT_EQ(t->utc_offset_microseconds, c.offset_microseconds);
    EXPECT_EQ(to_json_text(*t), std::string("\"") + (c.written ? c.written : c.text) + "\"");
  }
}

TEST(DecodeTest, UnreadableDatesFailWithStatusZero) {
  for (const char* bad : {"not a date", "2021-02-30T00:00:00", "2021-03-04T25:00:00",
                          "2021-03-04T05:06:07+05:30:60", "2021-03-04T05:06:07+05:30:1",
                          "2021-03-04T05:06:07+05:30.5", "2021-03-04T05:06:07+05:30:15."}) {
    SCOPED_TRACE(bad);
    try {
      deserialize_json<DateTime>(Json(bad));
      FAIL() << "no failure";
    } catch (const ApiException& e) {
      EXPECT_EQ(e.status(), 0);
      EXPECT_EQ(e.reason(), std::string("Failed to parse `") + bad + "` as datetime object");
      EXPECT_FALSE(e.body());
      EXPECT_FALSE(e.headers());
    }
  }
  try {
    deserialize_json<Date>(Json("nope"));
    FAIL() << "no failure";
  } catch (const ApiException& e) {
    EXPECT_EQ(e.reason(), "Failed to parse `nope` as date object");
  }
}

TEST(DecodeTest, NumbersTooLongForTheirFieldFailLikeAnyUnreadableText) {
  // Each once wrapped around an int: the first two read as 2024-05-06 and 2021-03-04.
  for (const char* bad : {"May 4294967302, 2024", "Thu, 4294967300 Mar 2021 05:06:07 GMT",
                          "2222222222 May 2024", "4294967297-03-04"}) {
    SCOPED_TRACE(bad);
    try {
      deserialize_json<DateTime>(Json(bad));
      FAIL() << "no failure";
    } catch (const ApiException& e) {
      EXPECT_EQ(e.reason(), std::string("Failed to parse `") + bad + "` as datetime object");
    }
  }
}

// Nesting: the decoder refuses input deeper than 1024 arrays and objects, on every road (read on
// demand, the DOM, the tree that takes integers beyond 64 bits), so that no recursion over a
// decoded value can exhaust the stack.
constexpr int kMaxDepth = 1024;

std::string nested_arrays(int levels) {
  return std::string(static_cast<std::size_t>(levels), '[') +
         std::string(static_cast<std::size_t>(levels), ']');
}

// Where deep input sits: `outer` levels of the text enclose the nested arrays.
struct DeepShape {
  const char* name;
  const char* prefix;
  const char* suffix;
  int outer;
  std::function<void(const std::string&)> decode;
};

const std::vector<DeepShape>& deep_shapes() {
  static const std::vector<DeepShape> shapes = {
      {"undeclared key", R"({"extra": )", "}", 1,
       [](const std::string& t) { deserialize<models::Folder>(t); }},
      {"object field", R"({"details": {"d": )", "}}", 2,
       [](const std::string& t) { deserialize<models::LogEntry>(t); }},
      {"unknown family member", R"({"a": {"type": "NEW", "x": )", "}}", 2,
       [](const std::string& t) {
         deserialize<OrderedMap<models::OneOfDimensionalFunctionRotationSpeedValue>>(t);
       }},
      {"integer beyond 64 bits", R"({"n": 123456789012345678901234567890, "extra": )", "}", 1,
       [](const std::string& t) { deserialize<models::Folder>(t); }},
      {"free value", "", "", 0, [](const std::string& t) { deserialize<Json>(t); }},
      {"tree", R"({"extra": )", "}", 1,
       [](const std::string& t) { deserialize_json<models::Folder>(Json::parse(t)); }},
  };
  return shapes;
}

std::string deep_text(const DeepShape& shape, int depth) {
  return shape.prefix + nested_arrays(depth - shape.outer) + shape.suffix;
}

TEST(DecodeTest, NestingBeyondTheBoundIsRefused) {
  for (const DeepShape& shape : deep_shapes()) {
    SCOPED_TRACE(shape.name);
    EXPECT_NO_THROW(shape.decode(deep_text(shape, kMaxDepth)));
    for (const int depth : {kMaxDepth + 1, 30000}) {
      SCOPED_TRACE(depth);
      try {
        shape.decode(deep_text(shape, depth));
        ADD_FAILURE() << "no failure";
      } catch (const ApiValueError& e) {
        EXPECT_STREQ(e.what(), "cannot decode JSON nested deeper than 1024 levels");
      }
    }
  }
}

// Runs `f` on a thread with a stack of `bytes`, as small as a Windows main thread's.
void run_on_stack(std::size_t bytes, const std::function<void()>& f) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, bytes), 0);
  pthread_t thread;
  auto call = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, call, const_cast<std::function<void()>*>(&f)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kStackScale = 4;  // the sanitizer's red zones enlarge every frame
#else
constexpr std::size_t kStackScale = 1;
#endif

TEST(DecodeTest, DeepestValuesFitOnAOneMegabyteStack) {
  std::string failure;
  run_on_stack(kStackScale << 20, [&] {
    try {
      const auto folder = deserialize<models::Folder>(deep_text(deep_shapes()[0], kMaxDepth));
      const auto entry = deserialize<models::LogEntry>(deep_text(deep_shapes()[1], kMaxDepth));
      const models::LogEntry copy = *entry;
      if (!(copy == *entry) || copy.to_str().empty() || to_json_text(*folder).empty() ||
          to_json_text(copy).empty() || sanitize_for_serialization(copy).empty()) {
        failure = "a deep value did not survive";
      }
    } catch (const std::exception& e) {
      failure = e.what();
    }
  });
  EXPECT_EQ(failure, "");
}

TEST(DecodeTest, CharsetRule) {
  struct Case {
    const char* content_type;
    const char* charset;
  };
  const Case cases[] = {{"application/json", "utf-8"},
                        {"application/json; charset=ISO-8859-1", "ISO-8859-1"},
                        {"text/plain;charset=utf-16le;q=1", "utf-16le"},
                        {"text/plain; Charset=latin1", "utf-8"},
                        {"text/plain; charset=", "utf-8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content_type);
    EXPECT_EQ(content_type_charset(c.content_type), c.charset);
  }
  EXPECT_EQ(body_text("caf\xe9", "ISO-8859-1"), "café");
  EXPECT_EQ(body_text("caf\xc3\xa9", "utf-8"), "café");
  EXPECT_EQ(body_text("a\xff", "utf-8"), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace quorvane_sdk
