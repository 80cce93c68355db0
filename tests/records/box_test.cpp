// Box: braced lists of a list's elements and a map's entries in designated initialisers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane_sdk/models/incompressible.h"
#include "quorvane_sdk/models/one_of_incompressible_boundary_conditions.h"
#include "quorvane_sdk/models/pressure_inlet_bc.h"
#include "quorvane_sdk/models/pressure_outlet_bc.h"
#include "quorvane_sdk/models/topological_reference.h"

namespace {

using namespace quorvane_sdk::models;
using quorvane_sdk::Box;

// Braces around elements must fill a boxed list or map directly, without naming the container
// type, and empty braces must leave the box empty.
TEST(BoxTest, TakesABracedListOfTheListsElements) {
  const TopologicalReference one({.entities = {"B1_TE12"}});
  ASSERT_TRUE(one.entities());
  EXPECT_EQ(*one.entities(), std::vector<std::string>{"B1_TE12"});
  // A field left out of the initialiser stays absent; it does not become an empty list.
  EXPECT_FALSE(one.sets());

  const PressureInletBC inlet({.name = "inlet"});
  const PressureOutletBC outlet({.name = "outlet"});
  // Two different record types share one braced list because each converts to the union that is
  // the list's element type, and each keeps its own member type there.
  const Incompressible spec({.boundary_conditions = {inlet, outlet}});
  const auto& conditions = spec.boundary_conditions();
  ASSERT_EQ(conditions->size(), 2u);
  ASSERT_TRUE((*conditions)[0].holds<PressureInletBC>());
  EXPECT_EQ(*(*conditions)[0].get_if<PressureInletBC>()->name(), "inlet");
  EXPECT_EQ(*(*conditions)[1].get_if<PressureOutletBC>()->name(), "outlet");

  // Empty braces give a box without a value, not a box holding an empty vector.
  const Box<std::vector<std::string>> empty = {};
  EXPECT_FALSE(empty);
  const Box<quorvane_sdk::OrderedMap<std::int64_t>> map = {{"a", 1}, {"b", 2}};
  ASSERT_EQ(map->size(), 2u);
  EXPECT_EQ(map->find("b")->second, 2);
}

}  // namespace
