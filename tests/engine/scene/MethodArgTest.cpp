// Arguments of methods called by name: a text argument (host messages, script lines) reaches a
// number method as its value.
#include "support/World.h"

using namespace testing_support;

namespace {

class Gauge : public engine::Component {
 public:
  float value = -1;
  int count = -1;
  static void describe(engine::ClassBuilder<Gauge>& c) {
    c.method("setValue", &Gauge::setValue).method("setCount", &Gauge::setCount);
  }
  void setValue(float v) { value = v; }
  void setCount(int n) { count = n; }
};

}  // namespace

OUTPOST_COMPONENT(Gauge)

TEST(MethodArg, TextReachesNumberMethodsAsItsValueAndOtherTextAsZero) {
  World w;
  ASSERT_TRUE(w.load("objects: [{name: G, components: [{type: Gauge}]}]"));
  auto* g = w.get<Gauge>("G");
  w.find("G")->sendMessage("setValue", std::string("900.5"));
  w.find("G")->sendMessage("setCount", std::string("12"));
  EXPECT_EQ(g->value, 900.5f);
  EXPECT_EQ(g->count, 12);
  w.find("G")->sendMessage("setValue", std::string("lots"));
  EXPECT_EQ(g->value, 0);
}
