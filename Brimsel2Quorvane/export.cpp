// The export reader: libxml2 for the document, XPath for the element paths.
#include "Brimsel2Quorvane/export.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

#include <charconv>
#include <climits>
#include <memory>
#include <numbers>
#include <string_view>
#include <system_error>
#include <utility>

#include "Brimsel2Quorvane/platform.h"

namespace brimsel2quorvane {
namespace {

// libxml2 takes the length of the bytes as an int.
static_assert(kMaxConfigurationFileBytes <= INT_MAX);

// Turns the exported XML of a design point into a ProjectInfo. parse_configuration_file finds the
// two files, loads the bytes of the configuration and hands them to a ConfigurationFile, which
// parses once and then answers XPath queries relative to the root element. Each answer is plain
// text that the strict converters turn into a number, integer or boolean, with the path passed
// along for the message. Any missing element or malformed value throws, so the caller gets a
// complete ProjectInfo or none. The viscosity ratio and the sign of the rotation are worked out
// here too.
constexpr std::string_view kStaticZone = "./FluidZone[@Frame='Static']";
constexpr std::string_view kRotatingZone = "./FluidZone[@Frame='Rotating']";

#if LIBXML_VERSION >= 21200
using XmlErrorArg = const xmlError*;
#else
using XmlErrorArg = xmlError*;
#endif

// The four deleters let std::unique_ptr release libxml2 objects through their own free functions,
// also when an exception unwinds the constructor.
struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct ParserFree {
  void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};
struct XPathContextFree {
  void operator()(xmlXPathContext* c) const { xmlXPathFreeContext(c); }
};
struct XPathObjectFree {
  void operator()(xmlXPathObject* o) const { xmlXPathFreeObject(o); }
};

// The first error of a parse, which names the fault; later ones often only follow from it.
struct FirstError {
  std::string message;
  int line = 0;
  int column = 0;
  bool seen = false;
};

// Called by libxml2 during the parse, with the FirstError as user data. Warnings are below
// XML_ERR_ERROR and do not count, so they never make a document fail.
void keep_first_error(void* user, XmlErrorArg error) {
  auto* first = static_cast<FirstError*>(user);
  if (first->seen || error == nullptr || error->level < XML_ERR_ERROR) return;
  first->seen = true;
  first->message = error->message ? error->message : "unknown error";
  // libxml2 ends its messages with a newline, which would split the sentence built around it.
  while (!first->message.empty() && (first->message.back() == '\n' || first->message.back() == ' '))
    first->message.pop_back();
  first->line = error->line;
  // For parser errors libxml2 puts the column in int2.
  first->column = error->int2;
}

std::string in_quotes(std::string_view text) {
  std::string out = "\"";
  out.append(text).append("\"");
  return out;
}

// The result is a view into the argument's characters and lives no longer than they do. For "
// 1.5\n" begin is 2 and the last non-blank is at 4, so 3 characters remain; text of blanks alone
// gives an empty view.
std::string_view trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\r\f\v";
  const auto begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns the index of the first non-digit at or after i, which is i itself when no digit follows,
// so callers compare the two to detect an empty run.
std::size_t skip_digits(std::string_view s, std::size_t i) {
  while (i < s.size() && is_digit(s[i])) ++i;
  return i;
}

// Optional sign, digits with an optional decimal point, optional exponent. Refuses what
// std::from_chars would take besides (infinities, not-a-number, hexadecimal).
bool is_decimal_number(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t int_end = skip_digits(s, i);
  std::size_t digits = int_end - i;
  i = int_end;
  if (i < s.size() && s[i] == '.') {
    const std::size_t frac_end = skip_digits(s, i + 1);
    // The point itself is taken off: in "-.5" i is 1 and frac_end 3, which counts one digit.
    digits += frac_end - i - 1;
    i = frac_end;
  }
  // One digit on either side of the point is enough, so "5." and ".5" pass while "." and "-" do
  // not.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t exp_end = skip_digits(s, i);
    // An exponent mark needs digits: "1e" and "1e+" are refused here, where std::from_chars would
    // stop after the 1.
    if (exp_end == i) return false;
    i = exp_end;
  }
  return i == s.size();
}

bool is_decimal_integer(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // The first test refuses an empty text and a lone sign, for which skip_digits would already be
  // at the end.
  return i < s.size() && skip_digits(s, i) == s.size();
}

double to_double(std::string_view text, std::string_view path) {
  std::string_view s = trim(text);
  if (!is_decimal_number(s))
    throw std::invalid_argument("invalid number " + in_quotes(text) + " in " + std::string(path) +
                                ": expected a decimal number such as 1000, -0.5 or 1.2e-3");
  // front() needs a non-empty view, which the check above ensures by asking for at least one
  // digit. It has also refused a second sign such as "+-5".
  if (s.front() == '+') s.remove_prefix(1);  // std::from_chars takes no plus sign
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size())
    throw std::invalid_argument("invalid number " + in_quotes(text) + " in " + std::string(path) +
                                ": beyond the range of a double");
  return value;
}

std::int64_t to_integer(std::string_view text, std::string_view path) {
  std::string_view s = trim(text);
  if (!is_decimal_integer(s))
    throw std::invalid_argument("invalid integer " + in_quotes(text) + " in " + std::string(path) +
                                ": expected decimal digits with an optional sign");
  if (s.front() == '+') s.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The syntax has passed by now, so what fails here is the size: 9223372036854775808 is one more
  // than the type holds.
  if (ec != std::errc() || end != s.data() + s.size())
    throw std::invalid_argument("invalid integer " + in_quotes(text) + " in " + std::string(path) +
                                ": beyond the range of a 64-bit integer");
  return value;
}

bool to_boolean(std::string_view text, std::string_view path) {
  // Compared exactly, without trimming: "true" and " True" are both refused.
  if (text == "True") return true;
  if (text == "False") return false;
  throw std::invalid_argument("invalid boolean " + in_quotes(text) + " in " + std::string(path) +
                              ": expected \"True\" or \"False\"");
}

// The parsed configuration file, read by element paths from its root element. `file` names
// it in messages.
class ConfigurationFile {
 public:
  ConfigurationFile(const std::string& bytes, std::string file) : file_(std::move(file)) {
    // A function-local static runs the library set-up once, even when several threads construct
    // their first object together.
    static const bool initialized = (xmlInitParser(), true);
    (void)initialized;
    std::unique_ptr<xmlParserCtxt, ParserFree> parser(xmlNewParserCtxt());
    if (!parser) throw std::bad_alloc();
    FirstError first;
    // The handler is per thread in libxml2; it also keeps libxml2 from printing the errors.
    xmlSetStructuredErrorFunc(&first, keep_first_error);
    // The cast to int keeps the length because read_configuration_bytes stops at its default
    // limit, which the assertion at the top holds within INT_MAX. XML_PARSE_NONET keeps the parser
    // from fetching anything over the network.
    doc_.reset(xmlCtxtReadMemory(parser.get(), bytes.data(), static_cast<int>(bytes.size()),
                                 file_.c_str(), nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET));
    // The handler holds a pointer to the local `first`, so it must be taken off before the
    // constructor ends.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    // An error that libxml2 recovers from still refuses the file, even if a document was built.
    if (!doc_ || !parser->wellFormed || first.seen) {
      std::string text = "invalid XML in " + in_quotes(file_) + ": ";
      if (first.seen) {
        text += first.message + " (line " + std::to_string(first.line) + ", column " +
                std::to_string(first.column) + ")";
      } else {
        text += "the parser returned no document";
      }
      throw std::runtime_error(text);
    }
    xpath_.reset(xmlXPathNewContext(doc_.get()));
    if (!xpath_) throw std::bad_alloc();
    // Makes the root element the context node, from which the "./" paths start.
    xpath_->node = xmlDocGetRootElement(doc_.get());
  }

  // The text of the first element that the path selects: the text and CDATA nodes before its
  // first child element; empty for an element without text.
  std::string text(std::string_view path) const {
    // The copy supplies the terminating zero that libxml2 expects and a view does not promise.
    const std::string expression(path);
    std::unique_ptr<xmlXPathObject, XPathObjectFree> found(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()), xpath_.get()));
    // An expression that cannot be evaluated is reported like a path that matches nothing.
    const xmlNodeSet* nodes = found ? found->nodesetval : nullptr;
    if (nodes == nullptr || nodes->nodeNr == 0)
      throw std::runtime_error("no element " + expression + " in " + in_quotes(file_));
    std::string out;
    // A comment or processing instruction ends the run of text just as a child element does.
    for (const xmlNode* n = nodes->nodeTab[0]->children;
         n != nullptr && (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE);
         n = n->next) {
      if (n->content) out += reinterpret_cast<const char*>(n->content);
    }
    return out;
  }

  double number(std::string_view path) const { return to_double(text(path), path); }
  std::int64_t integer(std::string_view path) const { return to_integer(text(path), path); }

  Vector3 vector(std::string_view parent) const {
    const std::string base(parent);
    Vector3 v;
    v.x = number(base + "/x");
    v.y = number(base + "/y");
    v.z = number(base + "/z");
    return v;
  }

 private:
  std::string file_;
  std::unique_ptr<xmlDoc, DocFree> doc_;
  // Declared after doc_ so that it is destroyed first, as the context points into the document.
  std::unique_ptr<xmlXPathContext, XPathContextFree> xpath_;
};

std::string path(std::string_view zone, std::string_view below) {
  std::string out(zone);
  out.append("/").append(below);
  return out;
}

}  // namespace

ProjectInfo parse_configuration_file(const std::filesystem::path& working_dir,
                                     const std::string& project_name) {
  const ExportFiles files = find_export_files(working_dir, project_name);
  ProjectInfo info;
  info.geometry_file = files.geometry;
  info.project_name = project_name;

  const ConfigurationFile xml(read_configuration_bytes(files.configuration),
                              utf8_from_path(files.configuration));
  info.ns_flow_domain = xml.text(path(kStaticZone, "Geometry"));
  info.ns_rotating_region = xml.text(path(kRotatingZone, "Geometry"));
  info.ns_inflow = xml.text(path(kStaticZone, "Inflow/Boundary/Geometry"));
  info.ns_outflow = xml.text(path(kStaticZone, "Outflow/Boundary/Geometry"));
  info.ns_rotating = xml.text(path(kStaticZone, "RotatingWalls/Boundary/Geometry"));
  info.ns_static = xml.text(path(kStaticZone, "StaticWalls/Boundary/Geometry"));

  constexpr std::string_view kCompressible = "./FluidData/IsCompressible";
  info.is_compressible = to_boolean(xml.text(kCompressible), kCompressible);

  constexpr std::string_view kDensity = "./FluidData/Density";
  // Kept as text so that the message for a zero density can quote what the file says.
  const std::string density_text = xml.text(kDensity);
  info.rho = to_double(density_text, kDensity);
  info.dyn_viscosity = xml.number("./FluidData/DynamicViscosity");
  if (info.rho == 0)
    throw std::domain_error("invalid density " + in_quotes(density_text) + " in " +
                            std::string(kDensity) +
                            ": the kinematic viscosity is divided by it, so it must not be 0");
  // A viscosity of 0.001 and a density of 1000 give 0.000001.
  info.kin_viscosity = info.dyn_viscosity / info.rho;

  info.flow_rate = xml.number(path(kStaticZone, "Inflow/Boundary/Conditions/VolumetricFlow"));
  info.abs_pressure_s = xml.number(path(kStaticZone, "Inflow/Boundary/Conditions/Pressure"));
  info.abs_pressure_t = xml.number(path(kStaticZone, "Inflow/Boundary/Conditions/TotalPressure"));

  // Revolutions per second to radians per second.
  info.rot_speed = xml.number(path(kRotatingZone, "RotationalSpeed")) * 2 * std::numbers::pi;
  info.origin = xml.vector(path(kRotatingZone, "Origin"));
  info.axis = xml.vector(path(kRotatingZone, "RotationAxis"));
  // Reversing both leaves the same rotation: -10 revolutions per second about (0, 0, 1) become
  // about 62.83 rad/s about (0, 0, -1).
  if (info.rot_speed < 0) {
    info.rot_speed = -info.rot_speed;
    info.axis = {-info.axis.x, -info.axis.y, -info.axis.z};
  }

  // The integer fields take digits only, so "5.0" is refused rather than rounded.
  info.mesh_fineness = xml.integer("./MeshData/Fineness");
  info.iteration_count = xml.integer("./SolverData/Iterations");
  info.write_control = xml.integer("./SolverData/SavingFrequency");
  info.conv_criteria = xml.number("./SolverData/ConvergenceCriterion");
  return info;
}

}  // namespace brimsel2quorvane
