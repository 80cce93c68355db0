// The export reader: the sample design point, element lookup, conversions and failures, and the
// bound on the configuration file's size.
#include "Brimsel2Quorvane/export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace brimsel2quorvane {
namespace {

namespace fs = std::filesystem;
using Edits = std::vector<std::pair<std::string, std::string>>;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class Error>
void expect_failure(const std::function<void()>& run, const std::string& text) {
  try {
    run();
    ADD_FAILURE() << "no failure, expected: " << text;
  } catch (const Error& e) {
    EXPECT_EQ(e.what(), text);
  }
}

// A working directory holding a copy of the sample export, changed as a case needs.
class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("bridge_export_" + std::to_string(std::random_device{}()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    sample_ = read(fs::path(QUORVANE_EXAMPLES_DIR) / "pump.qvx");
    ASSERT_FALSE(sample_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes pump.qvx, the sample with the first occurrence of each edit's text replaced, and
  // pump.step.
  void write_export(const Edits& edits) {
    std::string xml = sample_;
    for (const auto& [from, to] : edits) {
      const auto at = xml.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      xml.replace(at, from.size(), to);
    }
    std::ofstream(dir_ / "pump.qvx", std::ios::binary) << xml;
    std::ofstream(dir_ / "pump.step", std::ios::binary) << "ISO-10303-21;\n";
  }

  ProjectInfo parse() const { return parse_configuration_file(dir_.string(), "pump"); }
  std::string qvx() const { return (dir_ / "pump.qvx").string(); }

  fs::path dir_;
  std::string sample_;
};

TEST_F(ExportTest, ReadsTheSampleDesignPoint) {
  const std::string examples = QUORVANE_EXAMPLES_DIR;
  const ProjectInfo info = parse_configuration_file(examples, "pump");
  EXPECT_EQ(info.project_name, "pump");
  EXPECT_EQ(info.geometry_file, fs::path(examples) / "pump.step");
  EXPECT_EQ(info.ns_flow_domain, "Pump_Domain");
  EXPECT_EQ(info.ns_rotating_region, "Impeller_Region");
  EXPECT_EQ(info.ns_inflow, "Inlet");
  EXPECT_EQ(info.ns_outflow, "Outlet");
  EXPECT_EQ(info.ns_rotating, "Impeller_Walls");
  EXPECT_EQ(info.ns_static, "Casing_Walls");
  EXPECT_FALSE(info.is_compressible);
  EXPECT_EQ(info.rho, 997.1);
  EXPECT_EQ(info.dyn_viscosity, 0.00089);
  EXPECT_EQ(info.kin_viscosity, 8.925885066693411e-07);
  EXPECT_EQ(info.flow_rate, 0.025);
  EXPECT_EQ(info.abs_pressure_s, 101325.0);
  EXPECT_EQ(info.abs_pressure_t, 101825.5);
  EXPECT_EQ(info.rot_speed, 153.93804002589985);
  EXPECT_EQ(info.origin, (Vector3{0, 0, 0.05}));
  EXPECT_EQ(info.axis, (Vector3{0, 0, 1}));
  EXPECT_EQ(info.mesh_fineness, 5);
  EXPECT_EQ(info.iteration_count, 500);
  EXPECT_EQ(info.write_control, 100);
  EXPECT_EQ(info.conv_criteria, 0.001);
}

TEST_F(ExportTest, ReadsValuesAsTheDesignToolWritesThem) {
  struct Case {
    const char* what;
    Edits edits;
    std::function<void(const ProjectInfo&)> check;
  };
  const Case cases[] = {
      {"one revolution per second is 2 pi rad/s",
       {{"<RotationalSpeed>24.5<", "<RotationalSpeed>1<"}},
       [](const ProjectInfo& i) { EXPECT_EQ(i.rot_speed, 6.283185307179586); }},
      {"a negative speed turns the axis around",
       {{"<RotationalSpeed>24.5<", "<RotationalSpeed>-1<"}},
       [](const ProjectInfo& i) {
         EXPECT_EQ(i.rot_speed, 6.283185307179586);
         EXPECT_EQ(i.axis, (Vector3{-0.0, -0.0, -1}));
         EXPECT_TRUE(std::signbit(i.axis.x));
         EXPECT_EQ(i.origin, (Vector3{0, 0, 0.05}));
       }},
      {"a speed of 0 keeps the axis",
       {{"<RotationalSpeed>24.5<", "<RotationalSpeed>0<"}},
       [](const ProjectInfo& i) {
         EXPECT_EQ(i.rot_speed, 0);
         EXPECT_EQ(i.axis, (Vector3{0, 0, 1}));
       }},
      {"kinematic viscosity is dynamic over density",
       {{"<Density>997.1<", "<Density>1000<"},
        {"<DynamicViscosity>0.00089<", "<DynamicViscosity>0.001<"}},
       [](const ProjectInfo& i) { EXPECT_EQ(i.kin_viscosity, 1e-06); }},
      {"True is compressible",
       {{">False<", ">True<"}},
       [](const ProjectInfo& i) { EXPECT_TRUE(i.is_compressible); }},
      {"numbers with blanks, sign and exponent",
       {{"<Density>997.1<", "<Density>\n  +9.971E2 <"}},
       [](const ProjectInfo& i) { EXPECT_EQ(i.rho, 997.1); }},
      {"number without leading digit",
       {{"<ConvergenceCriterion>0.001<", "<ConvergenceCriterion>.001<"}},
       [](const ProjectInfo& i) { EXPECT_EQ(i.conv_criteria, 0.001); }},
      {"integer with blanks and sign",
       {{"<SavingFrequency>100<", "<SavingFrequency> +50\t<"}},
       [](const ProjectInfo& i) { EXPECT_EQ(i.write_control, 50); }},
      {"names are taken as they stand",
       {{"<Geometry>Outlet<", "<Geometry> Outlet 2 <"}},
       [](const ProjectInfo& i) { EXPECT_EQ(i.ns_outflow, " Outlet 2 "); }},
      {"an empty name element gives an empty name",
       {{"<Geometry>Casing_Walls</Geometry>", "<Geometry/>"}},
       [](const ProjectInfo& i) { EXPECT_EQ(i.ns_static, ""); }},
      {"CDATA text counts",
       {{"<Geometry>Inlet<", "<Geometry><![CDATA[In<let>]]><"}},
       [](const ProjectInfo& i) { EXPECT_EQ(i.ns_inflow, "In<let>"); }},
      {"the first static zone that holds the element",
       {{"<FluidZone Frame=\"Static\">",
         "<FluidZone Frame=\"Static\"><Geometry>First</Geometry></FluidZone>\n"
         "  <FluidZone Frame=\"Static\">"}},
       [](const ProjectInfo& i) {
         EXPECT_EQ(i.ns_flow_domain, "First");
         EXPECT_EQ(i.ns_inflow, "Inlet");
         EXPECT_EQ(i.flow_rate, 0.025);
       }},
      {"the root element's name is not tested",
       {{"<BrimselExport Version=\"1.0\">", "<Other>"}, {"</BrimselExport>", "</Other>"}},
       [](const ProjectInfo& i) { EXPECT_EQ(i.mesh_fineness, 5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_export(c.edits);
    c.check(parse());
  }
}

TEST_F(ExportTest, MissingFilesAreNamedConfigurationFirst) {
  expect_failure<FileNotFoundError>([&] { parse(); }, "Missing configuration file");
  std::ofstream(dir_ / "pump.step") << "ISO-10303-21;\n";
  expect_failure<FileNotFoundError>([&] { parse(); }, "Missing configuration file");
  fs::remove(dir_ / "pump.step");
  std::ofstream(dir_ / "pump.qvx") << sample_;
  expect_failure<FileNotFoundError>([&] { parse(); }, "Missing geometry file");
}

TEST_F(ExportTest, NotWellFormedXmlGivesTheParsersError) {
  write_export({{"</SolverData>", ""}});
  try {
    parse();
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.rfind("invalid XML in \"" + qvx() + "\": Opening and ending tag mismatch: ", 0),
              0u)
        << text;
    EXPECT_NE(text.find("(line 61, column "), std::string::npos) << text;
  }
}

TEST_F(ExportTest, MalformedExportsFailWithTheirTexts) {
  const std::string in_file = " in \"" + qvx() + "\"";
  const std::string number_rule = ": expected a decimal number such as 1000, -0.5 or 1.2e-3";
  const std::string integer_rule = ": expected decimal digits with an optional sign";
  struct Case {
    std::string from;
    std::string to;
    std::string text;
  };
  const Case missing[] = {
      {"<Geometry>Pump_Domain</Geometry>", "",
       "no element ./FluidZone[@Frame='Static']/Geometry" + in_file},
      {"<FluidZone Frame=\"Static\">", "<FluidZone Frame=\"static\">",
       "no element ./FluidZone[@Frame='Static']/Geometry" + in_file},
      {"<Geometry>Impeller_Region</Geometry>", "",
       "no element ./FluidZone[@Frame='Rotating']/Geometry" + in_file},
      {"<Geometry>Impeller_Walls</Geometry>", "",
       "no element ./FluidZone[@Frame='Static']/RotatingWalls/Boundary/Geometry" + in_file},
      {"<Geometry>Casing_Walls</Geometry>", "",
       "no element ./FluidZone[@Frame='Static']/StaticWalls/Boundary/Geometry" + in_file},
      {"<IsCompressible>False</IsCompressible>", "",
       "no element ./FluidData/IsCompressible" + in_file},
      {"<TotalPressure>101825.5</TotalPressure>", "",
       "no element ./FluidZone[@Frame='Static']/Inflow/Boundary/Conditions/TotalPressure" +
           in_file},
      {"<RotationalSpeed>24.5</RotationalSpeed>", "",
       "no element ./FluidZone[@Frame='Rotating']/RotationalSpeed" + in_file},
      {"<z>0.05</z>", "", "no element ./FluidZone[@Frame='Rotating']/Origin/z" + in_file},
      {"<ConvergenceCriterion>0.001</ConvergenceCriterion>", "",
       "no element ./SolverData/ConvergenceCriterion" + in_file},
  };
  for (const Case& c : missing) {
    SCOPED_TRACE(c.text);
    write_export({{c.from, c.to}});
    expect_failure<std::runtime_error>([&] { parse(); }, c.text);
  }

  const Case invalid[] = {
      {">False<", ">false<",
       "invalid boolean \"false\" in ./FluidData/IsCompressible: expected \"True\" or \"False\""},
      {"<Density>997.1<", "<Density>abc<",
       "invalid number \"abc\" in ./FluidData/Density" + number_rule},
      {"<Density>997.1<", "<Density><", "invalid number \"\" in ./FluidData/Density" + number_rule},
      {"<Density>997.1<", "<Density>inf<",
       "invalid number \"inf\" in ./FluidData/Density" + number_rule},
      {"<Density>997.1<", "<Density>nan<",
       "invalid number \"nan\" in ./FluidData/Density" + number_rule},
      {"<Density>997.1<", "<Density>1e999<",
       "invalid number \"1e999\" in ./FluidData/Density: beyond the range of a double"},
      {"<Pressure>101325<", "<Pressure>101,325<",
       "invalid number \"101,325\" in "
       "./FluidZone[@Frame='Static']/Inflow/Boundary/Conditions/Pressure" +
           number_rule},
      {"<x>0</x>\n      <y>0</y>\n      <z>1</z>", "<x>0</x>\n      <y>0x1</y>\n      <z>1</z>",
       "invalid number \"0x1\" in ./FluidZone[@Frame='Rotating']/RotationAxis/y" + number_rule},
      {"<SavingFrequency>100<", "<SavingFrequency>50.0<",
       "invalid integer \"50.0\" in ./SolverData/SavingFrequency" + integer_rule},
      {"<Iterations>500<", "<Iterations>5e2<",
       "invalid integer \"5e2\" in ./SolverData/Iterations" + integer_rule},
      {"<Fineness>5<", "<Fineness>99999999999999999999<",
       "invalid integer \"99999999999999999999\" in ./MeshData/Fineness: beyond the range of a "
       "64-bit integer"},
  };
  for (const Case& c : invalid) {
    SCOPED_TRACE(c.text);
    write_export({{c.from, c.to}});
    expect_failure<std::invalid_argument>([&] { parse(); }, c.text);
  }

  write_export({{"<Density>997.1<", "<Density>-0.0<"}});
  expect_failure<std::domain_error>(
      [&] { parse(); },
      "invalid density \"-0.0\" in ./FluidData/Density: the kinematic viscosity is divided by "
      "it, so it must not be 0");
}

std::string too_large(const fs::path& file, std::uintmax_t limit) {
  return '"' + file.string() + "\" is too large for an export: more than " + std::to_string(limit) +
         " bytes";
}

TEST_F(ExportTest, ConfigurationBytesAreReadUpToTheBoundAndNotOneByteMore) {
  const fs::path file = dir_ / "bytes";
  std::ofstream(file, std::ios::binary) << std::string(16, 'x');
  EXPECT_EQ(read_configuration_bytes(file, 16), std::string(16, 'x'));
  expect_failure<std::runtime_error>([&] { read_configuration_bytes(file, 15); },
                                     too_large(file, 15));
}

// Neither is read whole: a sparse file is refused by its size, a device once the bound is
// passed.
TEST_F(ExportTest, FilesBeyondTheDefaultBoundAreRefusedBeforeTheyAreReadWhole) {
  const fs::path sparse = dir_ / "sparse";
  std::ofstream(sparse, std::ios::binary).close();
  fs::resize_file(sparse, kMaxConfigurationFileBytes + 1);
  for (const fs::path& file : {sparse, fs::path("/dev/zero")}) {
    SCOPED_TRACE(file.string());
    expect_failure<std::runtime_error>([&] { read_configuration_bytes(file); },
                                       too_large(file, kMaxConfigurationFileBytes));
  }
}

// A configuration file that is /dev/zero or a folder fails the read instead of filling memory
// or reading as empty.
TEST_F(ExportTest, DeviceOrFolderAsConfigurationFileFailsTheRead) {
  write_export({});
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    std::string text;
  };
  const Case cases[] = {
      {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       too_large(qvx(), kMaxConfigurationFileBytes)},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); },
       "cannot read \"" + qvx() + "\": it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(qvx());
    c.make(qvx());
    expect_failure<std::runtime_error>([&] { parse(); }, c.text);
  }
}

}  // namespace
}  // namespace brimsel2quorvane
