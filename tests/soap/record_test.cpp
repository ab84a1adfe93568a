// Records driven by their member table: the zero state, presence, handing
// back replaced values, copies, deep equality, destruction order; and the
// two registries.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/soap/registry.h"
#include "tests/soap/fixture.h"

namespace qk::soap {
namespace {
using namespace testing;

TEST(SoapRecord, NewRecordHoldsZerosAndNoFlag) {
    Record r(kCarga);
    // Presence is asked by index for the whole table, so this also holds kCarga to having no
    // required member. Adding one to the fixture would break the test.
    for (size_t i = 0; i < kCarga.members.size(); ++i) EXPECT_FALSE(r.Present(i)) << kCarga.members[i].name;
    EXPECT_EQ(std::get<bool>(r.Get("Ativa")), false);
    EXPECT_EQ(r.IntValue("Codigo"), 0);
    EXPECT_EQ(r.IntValue("Situacao"), 0);
    EXPECT_EQ(std::get<int64_t>(r.Get("Protocolo")), 0);
    EXPECT_EQ(r.Child("Filial"), nullptr);
    EXPECT_TRUE(std::get<std::vector<RecordPtr>>(r.Get("Pedidos")).empty());
    // An unset decimal is a null pointer and not a decimal of zero, so code that reads it must
    // check before dereferencing.
    EXPECT_EQ(std::get<std::unique_ptr<Decimal>>(r.Get("Valor")), nullptr);
}

// Nothing is set here: a required member counts as present from construction, while the optional
// Obs waits for a Set.
TEST(SoapRecord, RequiredMembersAreAlwaysPresent) {
    Record b(kBooking);
    EXPECT_TRUE(b.Present("Quantidade"));
    EXPECT_TRUE(b.Present("Data"));
    EXPECT_FALSE(b.Present("Obs"));
}

// Presence records that Set was called, not that the value differs from the default. Even a null
// Filial counts, which keeps an explicit null apart from a member never touched.
TEST(SoapRecord, SettingZeroEmptyOrFirstValueMarksPresent) {
    struct Case { const char* member; Value value; };
    Case cases[] = {{"Ativa", false}, {"Codigo", int32_t{0}}, {"Situacao", int32_t{0}},
                    {"Tags", std::vector<std::string>{}}, {"Filial", RecordPtr()}};
    // The loop takes a non-const reference because a Value can hold a unique_ptr and so has to be
    // moved out of the table, not copied.
    for (Case& c : cases) {
        // Each case gets a fresh record, so a flag left by one case cannot satisfy the next.
        Record r(kCarga);
        r.Set(c.member, std::move(c.value));
        EXPECT_TRUE(r.Present(c.member)) << c.member;
    }
}

TEST(SoapRecord, WrongKindThrowsAndChangesNothing) {
    Record r(kCarga);
    EXPECT_THROW(r.Set("Codigo", std::string("1")), std::logic_error);
    // The value is a record, as Filial expects, but of the wrong type, so the check goes past the
    // kind to the record type. The tests below put a kPedido there without trouble.
    EXPECT_THROW(r.Set("Filial", std::make_unique<Record>(kCarga)), std::logic_error);
    EXPECT_THROW(r.Set("Inexistente", int32_t{1}), std::logic_error);
    // The throw has to come before the flag is touched; otherwise a rejected value would leave the
    // member marked present.
    EXPECT_FALSE(r.Present("Codigo"));
    EXPECT_FALSE(r.Present("Filial"));
}

TEST(SoapRecord, ReplacingAnObjectHandsBackThePreviousOne) {
    Record r(kCarga);
    auto first = std::make_unique<Record>(kPedido);
    // The raw pointer is taken before the move empties first; it serves for comparing identity
    // only.
    Record* firstRaw = first.get();
    EXPECT_EQ(std::get<RecordPtr>(r.Set("Filial", std::move(first))), nullptr);
    // Set passes ownership of the old object to the caller. As back keeps it alive, the new record
    // cannot occupy the same address, which makes the last comparison meaningful.
    Value back = r.Set("Filial", std::make_unique<Record>(kPedido));
    EXPECT_EQ(std::get<RecordPtr>(back).get(), firstRaw);
    EXPECT_NE(r.Child("Filial"), firstRaw);
}

// Builds a record with a number, heap-held values, strings and an array of two records, one filled
// and one untouched, so that a copy has each sort of ownership to get right. The caller owns the
// result.
std::unique_ptr<Record> FullCarga() {
    auto c = std::make_unique<Record>(kCarga);
    c->Set("Codigo", int32_t{7});
    c->Set("Valor", std::make_unique<Decimal>(*Decimal::Parse("10.50")));
    c->Set("DataCriacao", std::make_unique<DateTime>(*DateTime::Parse("2024-01-02T03:04:05.6Z")));
    auto p = std::make_unique<Record>(kPedido);
    p->Set("Numero", std::string("P1"));
    std::vector<RecordPtr> items;
    items.push_back(std::move(p));
    items.push_back(std::make_unique<Record>(kPedido));
    c->Set("Pedidos", std::move(items));
    c->Set("Tags", std::vector<std::string>{"a", "b"});
    return c;
}

TEST(SoapRecord, CloneIsDeepAndEqual) {
    auto a = FullCarga();
    auto b = a->Clone();
    EXPECT_TRUE(a->Equals(*b));
    // Equal contents could also come from shared items; different addresses show that the array's
    // records were copied too.
    EXPECT_NE(std::get<std::vector<RecordPtr>>(a->Get("Pedidos"))[0].get(),
              std::get<std::vector<RecordPtr>>(b->Get("Pedidos"))[0].get());
    // A change deep inside the copy tells them apart.
    std::get<std::vector<RecordPtr>>(b->Get("Pedidos"))[1]->Set("Numero", std::string("X"));
    EXPECT_FALSE(a->Equals(*b));
}


TEST(SoapRecord, EqualityTellsFlagsAndValuesApart) {
    Record a(kCarga), b(kCarga);
    EXPECT_TRUE(a.Equals(b));
    // Equality covers the presence flags as well as the values: Codigo is 0 on both sides, but
    // only b has it present until a sets it too.
    b.Set("Codigo", int32_t{0});             // same value, but now present
    EXPECT_FALSE(a.Equals(b));
    a.Set("Codigo", int32_t{0});
    EXPECT_TRUE(a.Equals(b));
    // Both texts stand for the same number, yet the records differ, since decimals are compared as
    // written and "1.5" is not "1.50".
    a.Set("Valor", std::make_unique<Decimal>(*Decimal::Parse("1.5")));
    b.Set("Valor", std::make_unique<Decimal>(*Decimal::Parse("1.50")));
    EXPECT_FALSE(a.Equals(b));               // the text is the value
    // Both records are fresh and hold nothing but defaults, so the type alone is enough to make
    // them unequal.
    EXPECT_FALSE(Record(kPedido).Equals(Record(kBooking)));
    // A required member is present either way: set to its zero or never set, the records are the same.
    Record c(kBooking), d(kBooking);
    d.Set("Quantidade", int32_t{0});
    EXPECT_TRUE(c.Equals(d));
    d.Set("Quantidade", int32_t{1});
    EXPECT_FALSE(c.Equals(d));
}

// A reply may carry NaN for a double; read back, the record must still
// equal what was read (and itself), as a Variant holding NaN does.
TEST(SoapRecord, ARecordEqualsItselfWhateverItsDoubleHolds) {
    // NaN compares unequal to itself under IEEE rules, so a plain == on the double would make a
    // record differ from its own clone. The infinities and ordinary values guard the rest of the
    // comparison.
    const double values[] = {std::nan(""), 1.0 / 0.0, -1.0 / 0.0, 0.0, 1.5};
    for (double v : values) {
        Record a(kCarga);
        a.Set("Distancia", v);
        EXPECT_TRUE(a.Equals(a)) << v;
        EXPECT_TRUE(a.Clone()->Equals(a)) << v;
    }
    Record nan(kCarga), one(kCarga);
    nan.Set("Distancia", std::nan(""));
    one.Set("Distancia", 1.0);
    // Treating NaN as equal to NaN must not make it equal to other numbers.
    EXPECT_FALSE(nan.Equals(one));
}

// The observer is installed as a plain function and has no state of its own, so it reaches the
// running test's log through this pointer. It must point at a live vector while the observer is
// set.
std::vector<std::string>* g_log = nullptr;
void LogDestroy(const Record& r) {
    // Find returns a negative index for an unknown member. The guard skips Text for types without
    // Numero, so a Carga logs as "Carga:" with nothing after the colon.
    g_log->push_back(r.Type().name + ":" + (r.Type().Find("Numero") >= 0 ? r.Text("Numero") : std::string()));
}

TEST(SoapRecord, DestroysArrayItemsInIndexOrderThenNestedRecords) {
    std::vector<std::string> log;
    // The log is in place before the observer is installed, since any record destroyed from then
    // on writes through the pointer.
    g_log = &log;
    SetDestroyObserver(LogDestroy);
    {
        // The inner block ends the record's life while the observer is still set. Until then only
        // pointers are moved, so no record dies early and the log holds exactly the five built
        // here.
        Record c(kCarga);
        auto filial = std::make_unique<Record>(kPedido);
        filial->Set("Numero", std::string("filial"));
        c.Set("Filial", std::move(filial));   // a member before the array in member order
        std::vector<RecordPtr> items;
        for (const char* n : {"1", "2", "3"}) {
            items.push_back(std::make_unique<Record>(kPedido));
            items.back()->Set("Numero", std::string(n));
        }
        c.Set("Pedidos", std::move(items));
    }
    // Removed before log goes out of scope, so a record destroyed later does not write into a dead
    // vector.
    SetDestroyObserver(nullptr);
    // The owner is reported first, while its members can still be read. The array items follow by
    // index, and the single record comes last although its member stands before the array.
    std::vector<std::string> expected{"Carga:", "Pedido:1", "Pedido:2", "Pedido:3", "Pedido:filial"};
    EXPECT_EQ(log, expected);
}

TEST(SoapRecord, TableWithoutItemNameStopsAtFirstRecord) {
    // Defining the table throws nothing. The missing item name of the string array is caught when
    // the first record is built on it, so a faulty table shows up on first use.
    static const RecordType bad{kNs, "Ruim", {{"Lista", Kind::StringArray}}};
    EXPECT_THROW(Record r(bad), std::logic_error);
}

TEST(SoapRegistry, TypesByNamespaceAndName) {
    TypeRegistry reg;
    reg.RegisterXSClass(&kCarga, kNs, "Carga");
    reg.RegisterExternalPropName(&kCarga, "Pedidos", "Pedido");
    reg.RegisterExternalPropName(&kCarga, "Tags", "string");
    reg.RegisterXSClass(&kPedido, kNs, "Pedido");
    reg.RegisterXSClass(&kRetorno, kWs, "RetornoOfPaginacaoOfCarga");
    reg.RegisterXSInfo(&kSituacao, kNs, "SituacaoCarga");
    reg.RegisterXSInfoArray(kNs, "ArrayOfPedido");
    reg.RegisterXSInfoArray(kArrays, "ArrayOfstring");
    EXPECT_EQ(reg.FindClass(kNs, "Carga"), &kCarga);
    // The same local name in another namespace is a different type; the namespace is part of the
    // key.
    EXPECT_EQ(reg.FindClass(kWs, "Carga"), nullptr);
    EXPECT_EQ(reg.FindEnum(kNs, "SituacaoCarga"), &kSituacao);
    EXPECT_TRUE(reg.HasArray(kArrays, "ArrayOfstring"));
    EXPECT_FALSE(reg.HasArray(kNs, "ArrayOfstring"));
    EXPECT_EQ(reg.ExternalPropName(&kCarga, "Pedidos"), "Pedido");
    // A member without a registered item name gives an empty string, not an error.
    EXPECT_EQ(reg.ExternalPropName(&kCarga, "Codigo"), "");
    auto all = reg.Count();
    EXPECT_EQ(all.classes, 3); EXPECT_EQ(all.arrays, 2); EXPECT_EQ(all.enumerations, 1); EXPECT_EQ(all.externalNames, 2);
    // Of the three classes, the one registered under kWs drops out, and so does the array under
    // kArrays, which leaves 2, 1 and 1.
    auto inNs = reg.CountIn(kNs);
    EXPECT_EQ(inNs.classes, 2); EXPECT_EQ(inNs.arrays, 1); EXPECT_EQ(inNs.enumerations, 1);
    // An item name that the table does not give is a registration mistake.
    EXPECT_THROW(reg.RegisterExternalPropName(&kCarga, "Pedidos", "Pedidos"), std::logic_error);
    EXPECT_THROW(reg.RegisterExternalPropName(&kCarga, "Codigo", "int"), std::logic_error);
}

TEST(SoapRegistry, PortTypeOperationsAndSoapAction) {
    InvokableRegistry reg;
    const std::string svc = "http://tempuri.org/";
    // The interface must be registered first: the calls after it look the port type up by name and
    // throw when it is absent, as the end of the test shows.
    reg.RegisterInterface("ICargas", svc, "utf-8", "", "");
    reg.RegisterDefaultSOAPAction("ICargas", svc + "ICargas/%operationName%");
    reg.RegisterInvokeOptions("ICargas", int(InvokeOption::Document));
    reg.RegisterMethodInfo("ICargas", "BuscarCargas", "", "BuscarCargasResult", kOptional | kNillable);
    reg.RegisterParamInfo("ICargas", "BuscarCargas", "codigos", "", kArrays, "int", kNillable);
    // The result is registered as one more parameter, under the operation's result name. That is
    // why params holds 2 entries below for an operation with a single argument.
    reg.RegisterParamInfo("ICargas", "BuscarCargas", "BuscarCargasResult", "", kWs, "", kNillable);
    const PortType* p = reg.Find("ICargas");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->invokeOptions, 1);
    EXPECT_EQ(p->SoapAction("BuscarCargas"), "http://tempuri.org/ICargas/BuscarCargas");
    const MethodInfo* m = p->FindMethod("BuscarCargas");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->resultName, "BuscarCargasResult");
    ASSERT_EQ(m->params.size(), 2u);
    EXPECT_EQ(m->params[0].itemName, "int");
    EXPECT_EQ(m->params[1].ns, kWs);
    EXPECT_EQ(reg.Find("INFe"), nullptr);
    EXPECT_THROW(reg.RegisterMethodInfo("INFe", "X", "", "XResult", 5), std::logic_error);
    // The port type exists but the operation does not, so a parameter cannot create its operation
    // implicitly.
    EXPECT_THROW(reg.RegisterParamInfo("ICargas", "Nada", "p", "", "", "", 4), std::logic_error);
}

} // namespace
} // namespace qk::soap
