#pragma once
// Records filled for round trips through the SOAP writer and reader: every
// member set to a value of its kind (a text with accents, numbers at the
// edges of their range, a 64-bit number past 2^53, a decimal and a
// date-time with their exact lexical forms), nested records and arrays down
// to a given depth; and the round trip itself: written, read back equal,
// written again to the same bytes.
//
//   qk::soap::Record r(tipo);
//   qk::testing::Preenche(r, 2);
//   qk::testing::VerificaIdaEVolta(r);
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/soap/record.h"
#include "platform/soap/wire.h"

namespace qk::testing {

inline const char* const kSchemaExemplo =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" id=\"NewDataSet\"><xs:element name=\"Table\"/></xs:schema>";

// Only what a record cannot be written without: its required decimals,
// date-times, documents and records that are not nillable.
inline void PreencheObrigatorios(qk::soap::Record& r) {
    using qk::soap::Kind;
    for (size_t i = 0; i < r.Size(); ++i) {
        const qk::soap::Member& m = *r.Members().entries[i].member;
        if (m.Optional() || m.Nillable()) continue;
        switch (m.kind) {
        case Kind::Decimal: r.Set(i, std::make_unique<qk::soap::Decimal>(*qk::soap::Decimal::Parse("0"))); break;
        case Kind::DateTime:
            r.Set(i, std::make_unique<qk::soap::DateTime>(*qk::soap::DateTime::Parse("2001-01-01T00:00:00")));
            break;
        case Kind::XmlDocument: r.Set(i, std::make_shared<const std::string>(kSchemaExemplo)); break;
        case Kind::Record: {
            auto filho = std::make_unique<qk::soap::Record>(*m.record);
            PreencheObrigatorios(*filho);
            r.Set(i, std::move(filho));
            break;
        }
        default: break;
        }
    }
}

inline void Preenche(qk::soap::Record& r, int profundidade) {
    using qk::soap::Kind;
    for (size_t i = 0; i < r.Size(); ++i) {
        const qk::soap::Member& m = *r.Members().entries[i].member;
        switch (m.kind) {
        case Kind::String: r.Set(i, std::string("Descri\xC3\xA7\xC3\xA3o & <fim> ") + m.name); break;
        case Kind::Int: r.Set(i, int32_t{-2147483647 - 1}); break;
        case Kind::Long: r.Set(i, int64_t{9007199254740993}); break;
        case Kind::Short: r.Set(i, int16_t{-32768}); break;
        case Kind::UnsignedByte: r.Set(i, uint8_t{255}); break;
        case Kind::Boolean: r.Set(i, true); break;
        case Kind::Double: r.Set(i, 0.1 + 0.2); break;
        case Kind::Decimal: r.Set(i, std::make_unique<qk::soap::Decimal>(*qk::soap::Decimal::Parse("-0012345.6700"))); break;
        case Kind::DateTime:
            r.Set(i, std::make_unique<qk::soap::DateTime>(*qk::soap::DateTime::Parse("2026-12-18T23:59:59.1234567-03:00")));
            break;
        case Kind::XmlDocument: r.Set(i, std::make_shared<const std::string>(kSchemaExemplo)); break;
        case Kind::Record: {
            auto filho = std::make_unique<qk::soap::Record>(*m.record);
            if (profundidade > 0) Preenche(*filho, profundidade - 1);
            else PreencheObrigatorios(*filho);
            r.Set(i, std::move(filho));
            break;
        }
        case Kind::RecordArray: {
            std::vector<qk::soap::RecordPtr> itens;
            if (profundidade > 0) {
                itens.push_back(std::make_unique<qk::soap::Record>(*m.record));
                Preenche(*itens.back(), profundidade - 1);
                itens.push_back(std::make_unique<qk::soap::Record>(*m.record));
                PreencheObrigatorios(*itens.back());
            }
            r.Set(i, std::move(itens));
            break;
        }
        default: ADD_FAILURE() << "tipo de membro sem exemplo: " << m.name;
        }
    }
}

// Written, read back equal, written again to the same bytes.
inline void VerificaIdaEVolta(const qk::soap::Record& r, const std::string& caso) {
    std::string xml;
    auto e = qk::soap::BuildRequest(r, xml);
    ASSERT_FALSE(e) << caso << ": " << e->text;
    qk::soap::SoapError err;
    qk::soap::RecordPtr lido = qk::soap::ParseResponse(xml, r.Type(), {}, err);
    ASSERT_TRUE(lido) << caso << ": " << err.text << "\n" << xml;
    EXPECT_TRUE(lido->Equals(r)) << caso << "\n" << xml;
    std::string denovo;
    ASSERT_FALSE(qk::soap::BuildRequest(*lido, denovo)) << caso;
    EXPECT_EQ(denovo, xml) << caso;
}

} // namespace qk::testing
