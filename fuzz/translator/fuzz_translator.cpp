// Any text through the Oracle-dialect translator, for both back ends and as
// user text: it translates or raises the translator's error, in time that
// grows with the text and within the stack.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/errors.h"
#include "platform/db/translator/oracle_translator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        qk::db::translator::TranslateOracle(text);
    } catch (const qk::EDatabaseError&) {
    }
    try {
        qk::db::translator::TranslateOracle(text, qk::db::translator::Dialect::Postgres);
    } catch (const qk::EDatabaseError&) {
    }
    try {
        qk::db::translator::TranslateOracle(text, qk::db::translator::Dialect::Postgres, {true});
    } catch (const qk::EDatabaseError&) {
    }
    return 0;
}
