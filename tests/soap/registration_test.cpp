// Registration as the service modules do it: SOAP actions per port type,
// options that add up, plain-HTTP bindings, twin registrations where the
// first wins, and a module that registers once per load and logs each call.
#include <gtest/gtest.h>

#include "platform/soap/module_registration.h"

namespace qk::soap {
namespace {

// This address ends in a slash and the next one does not, so the action templates below add the
// slash only for kTrip.
const std::string kSvc = "http://tempuri.org/";
const std::string kTrip = "http://monitor.example/sivirafull/Service.asmx";

TEST(SoapRegistration, SoapActionOfEachKindOfPortType) {
    InvokableRegistry reg;
    reg.RegisterInterface("INFe", kSvc, "utf-8", "", "");
    reg.RegisterDefaultSOAPAction("INFe", kSvc + "INFe/%operationName%");
    reg.RegisterInterface("IKVB", "urn:U_KVB-IKVB", "utf-8", "", "");
    reg.RegisterDefaultSOAPAction("IKVB", "urn:U_KVB-IKVB#%operationName%");
    reg.RegisterInterface("Soap", kTrip, "utf-8", "", "");
    reg.RegisterDefaultSOAPAction("Soap", kTrip + "/%operationName%");
    reg.RegisterInterface("HttpGet", kTrip, "utf-8", "", "");
    // Registering an empty action is a decision in itself: it must yield an empty action and not
    // the fallback used for SemAcao, which registers none. The registry has to keep the two states
    // apart.
    reg.RegisterDefaultSOAPAction("HttpGet", "");
    reg.RegisterInterface("Rotas", kSvc, "utf-8", "", "");
    reg.RegisterDefaultSOAPAction("Rotas", kSvc + "%operationName%");
    reg.RegisterInterface("SemAcao", "urn:X", "utf-8", "", "");
    reg.RegisterInterface("Duas", "urn:Y", "utf-8", "", "");
    reg.RegisterDefaultSOAPAction("Duas", "%operationName%/%operationName%");
    struct Case { const char* port; const char* operation; std::string action; };
    Case cases[] = {
        {"INFe", "EnvioNFeColeta", "http://tempuri.org/INFe/EnvioNFeColeta"},
        {"IKVB", "XmlArmazenado", "urn:U_KVB-IKVB#XmlArmazenado"},
        {"Soap", "RetornarStatusVeiculo", kTrip + "/RetornarStatusVeiculo"},
        {"HttpGet", "RetornarStatusVeiculo", ""},           // registered empty: stays empty
        {"Rotas", "getRotas", "http://tempuri.org/getRotas"},
        {"SemAcao", "op", "urn:X#op"},                      // none registered: namespace, "#", name
        {"Duas", "op", "op/op"},                            // every placeholder replaced
    };
    // The port name is printed on failure, as the rows share this line.
    for (const Case& c : cases) EXPECT_EQ(reg.Find(c.port)->SoapAction(c.operation), c.action) << c.port;
}

TEST(SoapRegistration, InvokeOptionsAddUpAndBindingsAreKept) {
    InvokableRegistry reg;
    reg.RegisterInterface("ICTe", kSvc, "utf-8", "", "");
    EXPECT_FALSE(reg.Find("ICTe")->Document());            // rpc unless told otherwise
    reg.RegisterInvokeOptions("ICTe", int(InvokeOption::Document));
    // Options are combined and do not replace each other: 1 for Document and 2 for Soap12 give 3.
    // Document() therefore has to test its bit, since comparing the whole value with 1 would fail
    // here.
    reg.RegisterInvokeOptions("ICTe", int(InvokeOption::Soap12));
    EXPECT_EQ(reg.Find("ICTe")->invokeOptions, 3);
    EXPECT_TRUE(reg.Find("ICTe")->Document());
    // No binding was registered for this port type, so Soap is the default that the plain-HTTP
    // ones override.
    EXPECT_EQ(reg.Find("ICTe")->binding, Binding::Soap);
    reg.RegisterInterface("HttpPost", kTrip, "utf-8", "", "");
    reg.RegisterBinding("HttpPost", Binding::HttpPost);
    EXPECT_EQ(reg.Find("HttpPost")->binding, Binding::HttpPost);
    EXPECT_THROW(reg.RegisterBinding("Nada", Binding::HttpGet), std::logic_error);
}

TEST(SoapRegistration, InterfaceIdentifiersAreGuidsFoundInAnyCase) {
    InvokableRegistry reg;
    reg.RegisterInterface("ICTe", kSvc, "utf-8", "", "");
    reg.RegisterInterface("IMDFe", kSvc, "utf-8", "", "");
    EXPECT_EQ(reg.Find("ICTe")->interfaceId, "");   // none registered
    EXPECT_EQ(reg.FindById("{00000000-0000-0000-0000-000000000000}"), nullptr);
    reg.RegisterInterfaceId("ICTe", "{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}");
    // The identifier is kept exactly as it was written; only the lookup ignores case.
    EXPECT_EQ(reg.Find("ICTe")->interfaceId, "{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}");
    EXPECT_EQ(reg.FindById("{0a1b2c3d-4e5f-6789-abcd-ef0123456789}"), reg.Find("ICTe"));
    // The braces belong to the identifier, so a lookup without them finds nothing.
    EXPECT_EQ(reg.FindById("0A1B2C3D-4E5F-6789-ABCD-EF0123456789"), nullptr);
    // Each text breaks one rule: empty, no braces, a last group of 11 digits instead of 12, a G
    // among the hex digits, and a first dash moved one place while the total length stays right.
    // Checking length and characters alone would let the last one through.
    for (const char* bad : {"", "0A1B2C3D-4E5F-6789-ABCD-EF0123456789", "{0A1B2C3D-4E5F-6789-ABCD-EF012345678}",
                            "{0A1B2C3D-4E5F-6789-ABCD-EF012345678G}", "{0A1B2C3D4-E5F-6789-ABCD-EF0123456789}"})
        EXPECT_THROW(reg.RegisterInterfaceId("IMDFe", bad), std::logic_error) << bad;
    // A rejected identifier leaves the port type as it was, with none.
    EXPECT_EQ(reg.Find("IMDFe")->interfaceId, "");
    // The identifier is well formed this time, so the throw comes from the unknown port type.
    EXPECT_THROW(reg.RegisterInterfaceId("Nada", "{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}"), std::logic_error);
}

const RecordType kRetorno{kTrip, "Retorno", {{"Codigo", Kind::Int, 0}}};
// An element form as the modules register it: the same name and namespace, no members of its own,
// and the record type as its base. Only the address tells the two apart in a lookup.
const RecordType kRetornoElement{kTrip, "Retorno", {}, &kRetorno};

TEST(SoapRegistration, FirstRegistrationOfANameWinsAndTwinsAreCounted) {
    TypeRegistry reg;
    reg.RegisterXSClass(&kRetorno, kTrip, "Retorno");
    reg.RegisterXSClass(&kRetornoElement, kTrip, "Retorno");
    EXPECT_EQ(reg.FindClass(kTrip, "Retorno"), &kRetorno);
    // The second registration changes no lookup result but is still counted, so twins can be found
    // afterwards. Count() below reports distinct names, which gives 1 class for these 2
    // registrations.
    EXPECT_EQ(reg.ClassRegistrations(kTrip, "Retorno"), 2);
    reg.RegisterXSInfoArray(kTrip, "ArrayOfAnomalia");
    reg.RegisterXSInfoArray(kTrip, "ArrayOfAnomalia");
    reg.RegisterXSInfoArray(kTrip, "ArrayOfIndicadores");
    EXPECT_EQ(reg.ArrayRegistrations(kTrip, "ArrayOfAnomalia"), 2);
    EXPECT_EQ(reg.ArrayRegistrations(kTrip, "ArrayOfIndicadores"), 1);
    // Asking about a name never registered gives 0 and no exception.
    EXPECT_EQ(reg.ArrayRegistrations(kTrip, "ArrayOfNada"), 0);
    EXPECT_EQ(reg.Count().arrays, 2);                     // distinct names
    EXPECT_EQ(reg.Count().classes, 1);
}

TEST(SoapRegistration, ElementFormWritesLikeItsRecordType) {
    Record r(kRetornoElement);
    // Codigo is declared only in the base, yet Set finds it by name, because a record works on the
    // flattened layout and not on its type's own member list.
    r.Set("Codigo", int32_t{3});
    EXPECT_EQ(r.Members().entries.size(), 1u);
    EXPECT_TRUE(Extends(kRetornoElement, kRetorno));
    // The relation runs one way: the form extends its record type, never the reverse.
    EXPECT_FALSE(Extends(kRetorno, kRetornoElement));
}

// Two types alike in name, namespace and content, kept as separate objects so that the lookup test
// can tell by address which module's type came back.
const RecordType kTokenA{"urn:dc", "TokenNF", {}};
const RecordType kTokenB{"urn:dc", "TokenNF", {}};

// Stands in for a service module's registration body. It makes eight calls, which the log test
// counts and indexes, so adding or reordering one here means updating that test. The interface
// goes first because the later calls need its port type.
void RegisterNFe(ModuleRegistration& r) {
    r.RegisterInterface("INFe", kSvc, "utf-8", "", "");
    r.RegisterDefaultSOAPAction("INFe", kSvc + "INFe/%operationName%");
    r.RegisterInvokeOptions("INFe", int(InvokeOption::Document));
    r.RegisterMethodInfo("INFe", "EnviarToken", "", "EnviarTokenResult", kOptional | kNillable);
    r.RegisterParamInfo("INFe", "EnviarToken", "token", "", "urn:dc", "", kNillable);
    r.RegisterParamInfo("INFe", "EnviarToken", "EnviarTokenResult", "", "urn:ws", "", kNillable);
    r.RegisterXSClass(&kTokenA, "urn:dc", "TokenNF");
    r.RegisterXSInfoArray("urn:dc", "ArrayOfTokenNF");
}

TEST(SoapRegistration, ModuleRegistersOncePerLoadAndLogsEachCall) {
    TypeRegistry types;
    InvokableRegistry ports;
    ModuleRegistration nfe("WSNFe", types, ports);
    int runs = 0;
    // The counter sits inside the body, so it shows whether Initialize really ran it and not
    // merely what it returned.
    auto body = [&](ModuleRegistration& r) { ++runs; RegisterNFe(r); };
    EXPECT_TRUE(nfe.Initialize(body));
    EXPECT_FALSE(nfe.Initialize(body));                   // a second run is a no-op
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(nfe.Registered());
    ASSERT_EQ(nfe.Log().size(), 8u);
    EXPECT_EQ(nfe.Log()[0].Text(), "RegisterInterface(INFe, http://tempuri.org/, utf-8, , )");
    // Index 5 is the sixth call, the result's registration, which follows the token parameter.
    EXPECT_EQ(nfe.Log()[5].Text(), "RegisterParamInfo(INFe, EnviarToken, EnviarTokenResult, , urn:ws, , 4)");
    EXPECT_EQ(nfe.Count("RegisterParamInfo"), 2);
    // The body calls only RegisterXSInfoArray, so the 1 counted under this name is that call.
    EXPECT_EQ(nfe.Count("RegisterXSInfo"), 1);            // arrays and enumerations alike
    EXPECT_EQ(ports.Find("INFe")->methods.size(), 1u);
    // Finalization unregisters nothing; the next load registers again.
    nfe.Finalize();
    // Finalize only reopens the module for another run. The port type stays in the shared
    // registry, so the next run has to cope with names that are already there.
    EXPECT_FALSE(nfe.Registered());
    EXPECT_NE(ports.Find("INFe"), nullptr);
    EXPECT_TRUE(nfe.Initialize(body));
    EXPECT_EQ(runs, 2);
}

TEST(SoapRegistration, AModuleLooksUpOnlyItsOwnClasses) {
    TypeRegistry types;
    InvokableRegistry ports;
    // Both modules write to the same registries, the situation of several services in one process
    // whose types share a name.
    ModuleRegistration nfe("WSNFe", types, ports), cte("WSCTe", types, ports);
    nfe.Initialize([](ModuleRegistration& r) { r.RegisterXSClass(&kTokenA, "urn:dc", "TokenNF"); });
    cte.Initialize([](ModuleRegistration& r) { r.RegisterXSClass(&kTokenB, "urn:dc", "TokenNF"); });
    EXPECT_EQ(nfe.FindClass("urn:dc", "TokenNF"), &kTokenA);
    // Each module answers from its own registrations, so WSCTe gets its own type even though it
    // registered second. Through the shared registry it would receive the type of WSNFe.
    EXPECT_EQ(cte.FindClass("urn:dc", "TokenNF"), &kTokenB);
    EXPECT_EQ(types.FindClass("urn:dc", "TokenNF"), &kTokenA);   // the shared registry: the first one
    EXPECT_EQ(cte.FindClass("urn:dc", "Outro"), nullptr);
}

} // namespace
} // namespace qk::soap
