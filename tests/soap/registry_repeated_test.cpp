// A name registered more than once (a record type and its element record,
// or the same shared type from two contracts) keeps the first for lookups.
#include <gtest/gtest.h>

#include "platform/soap/registry.h"

namespace qk::soap {
namespace {

TEST(SoapTypeRegistry, RepeatedNameKeepsTheFirstRegistration) {
    const std::string ns = "urn:teste";
    const RecordType tipo{ns, "Carga", {{"Numero", Kind::String}}};
    const RecordType elemento{ns, "Carga", {{"Numero", Kind::String}}};
    const RecordType outro{"urn:outro", "Carga", {}};
    TypeRegistry types;
    types.RegisterXSClass(&tipo, ns, "Carga");
    types.RegisterXSClass(&elemento, ns, "Carga");
    types.RegisterXSClass(&outro, "urn:outro", "Carga");
    EXPECT_EQ(types.FindClass(ns, "Carga"), &tipo);
    EXPECT_EQ(types.FindClasses(ns, "Carga"), (std::vector<const RecordType*>{&tipo, &elemento}));
    EXPECT_TRUE(types.FindClasses(ns, "Pedido").empty());
    auto t = types.Count();
    EXPECT_EQ(t.classes, 2);
    EXPECT_EQ(t.classRegistrations, 3);
    auto emNs = types.CountIn(ns);
    EXPECT_EQ(emNs.classes, 1);
    EXPECT_EQ(emNs.classRegistrations, 2);
}

} // namespace
} // namespace qk::soap
