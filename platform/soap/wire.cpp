#include "platform/soap/wire.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace qk::soap {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

SoapError Error(SoapError::Kind kind, const std::string& path, const std::string& text) {
    SoapError e;
    e.kind = kind;
    e.path = path;
    e.text = text;
    return e;
}

SoapError Contract(const std::string& path, const std::string& what) {
    return Error(SoapError::Kind::Contract, path, "Resposta fora do contrato em " + path + ": " + what);
}

std::string Quoted(const QString& s) { return "\"" + s.left(80).toStdString() + "\""; }

bool IsNil(const QXmlStreamReader& r) {
    auto v = r.attributes().value(QLatin1String(kXsiNs), QLatin1String("nil"));
    return v == QLatin1String("true") || v == QLatin1String("1");
}

void WriteNil(QXmlStreamWriter& w, const QString& ns, const QString& name) {
    w.writeStartElement(ns, name);
    w.writeAttribute(QLatin1String(kXsiNs), QStringLiteral("nil"), QStringLiteral("true"));
    w.writeEndElement();
}

std::optional<SoapError> WriteRecordElement(QXmlStreamWriter& w, const Record* record, const QString& ns,
                                            const QString& name, const std::string& path) {
    if (!record) {
        WriteNil(w, ns, name);
        return std::nullopt;
    }
    w.writeStartElement(ns, name);
    if (auto e = WriteMembers(w, *record, path)) return e;
    w.writeEndElement();
    return std::nullopt;
}

std::optional<SoapError> EnumText(const EnumType& e, int32_t position, const std::string& path, QString& out) {
    if (position < 0 || size_t(position) >= e.values.size())
        return Error(SoapError::Kind::Serialise, path,
                     "O valor " + std::to_string(position) + " de " + path + " não existe na enumeração " + e.name + ".");
    out = Q(e.values[size_t(position)]);
    return std::nullopt;
}

bool IsEmptyArray(const Value& v) {
    return std::visit([](const auto& x) {
        if constexpr (requires { x.empty(); x.begin(); x.size(); } && !std::is_same_v<std::decay_t<decltype(x)>, std::string>)
            return x.empty();
        else
            return false;
    }, v);
}

} // namespace

std::optional<SoapError> WriteMembers(QXmlStreamWriter& w, const Record& record, const std::string& path) {
    const RecordType& type = record.Type();
    const QString ns = Q(type.ns);
    for (size_t i = 0; i < type.members.size(); ++i) {
        if (!record.Present(i)) continue;
        const Member& m = type.members[i];
        const QString name = Q(m.name);
        const std::string here = path + "/" + m.name;
        const Value& v = record.Get(i);
        auto noValue = [&]() -> std::optional<SoapError> {
            // Nil is a value the contract allows wherever the member is
            // nillable, required or not (a nullable parameter); elsewhere
            // there is nothing lawful to write.
            if (!m.Nillable())
                return Error(SoapError::Kind::Serialise, here,
                             "O membro obrigatório " + here + " não tem valor; nada foi enviado.");
            WriteNil(w, ns, name);
            return std::nullopt;
        };
        switch (m.kind) {
        case Kind::String: w.writeTextElement(ns, name, Q(std::get<std::string>(v))); break;
        case Kind::Int: w.writeTextElement(ns, name, QString::number(std::get<int32_t>(v))); break;
        case Kind::Long: w.writeTextElement(ns, name, QString::number(std::get<int64_t>(v))); break;
        case Kind::Boolean: w.writeTextElement(ns, name, Q(FormatBoolean(std::get<bool>(v)))); break;
        case Kind::Double: w.writeTextElement(ns, name, Q(FormatDouble(std::get<double>(v)))); break;
        case Kind::Enum: {
            QString text;
            if (auto e = EnumText(*m.enumeration, std::get<int32_t>(v), here, text)) return e;
            w.writeTextElement(ns, name, text);
            break;
        }
        case Kind::Decimal: {
            auto& d = std::get<std::unique_ptr<Decimal>>(v);
            if (!d) { if (auto e = noValue()) return e; break; }
            w.writeTextElement(ns, name, Q(d->Text()));
            break;
        }
        case Kind::DateTime: {
            auto& d = std::get<std::unique_ptr<DateTime>>(v);
            if (!d) { if (auto e = noValue()) return e; break; }
            w.writeTextElement(ns, name, Q(d->Text()));
            break;
        }
        case Kind::Record: {
            auto& r = std::get<RecordPtr>(v);
            if (!r) { if (auto e = noValue()) return e; break; }
            w.writeStartElement(ns, name);
            if (auto e = WriteMembers(w, *r, here)) return e;
            w.writeEndElement();
            break;
        }
        case Kind::RecordArray: case Kind::StringArray: case Kind::IntArray: case Kind::EnumArray: {
            // An array without items is written as an element without children.
            const QString itemNs = Q(m.itemNs.empty() ? type.ns : m.itemNs);
            const QString item = Q(m.itemName);
            w.writeStartElement(ns, name);
            // One declaration for all the items, not one per item.
            if (itemNs != ns && !IsEmptyArray(v)) w.writeNamespace(itemNs, QStringLiteral("a"));
            if (m.kind == Kind::RecordArray) {
                auto& items = std::get<std::vector<RecordPtr>>(v);
                for (size_t k = 0; k < items.size(); ++k)
                    if (auto e = WriteRecordElement(w, items[k].get(), itemNs, item,
                                                    here + "/" + m.itemName + "[" + std::to_string(k + 1) + "]"))
                        return e;
            } else if (m.kind == Kind::StringArray) {
                for (auto& s : std::get<std::vector<std::string>>(v)) w.writeTextElement(itemNs, item, Q(s));
            } else {
                auto& items = std::get<std::vector<int32_t>>(v);
                for (size_t k = 0; k < items.size(); ++k) {
                    QString text = QString::number(items[k]);
                    if (m.kind == Kind::EnumArray)
                        if (auto e = EnumText(*m.enumeration, items[k], here, text)) return e;
                    w.writeTextElement(itemNs, item, text);
                }
            }
            w.writeEndElement();
            break;
        }
        }
    }
    return std::nullopt;
}

namespace {

// The text of a simple element; a child element inside it is a contract error.
bool ReadText(QXmlStreamReader& r, const std::string& path, SoapError& error, QString& text) {
    text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (r.hasError()) {
        error = Contract(path, r.error() == QXmlStreamReader::UnexpectedElementError ? "esperava um valor simples"
                                                                                   : "XML malformado");
        return false;
    }
    return true;
}

bool ReadSimple(QXmlStreamReader& r, const Member& m, const std::string& path, SoapError& error, Value& out) {
    QString text;
    if (!ReadText(r, path, error, text)) return false;
    std::string s = text.toStdString();
    auto bad = [&](const char* what) {
        error = Contract(path, std::string("valor inválido para ") + what + ": " + Quoted(text));
        return false;
    };
    switch (m.kind) {
    case Kind::String: out = std::move(s); return true;
    case Kind::Int: { auto v = ParseInt(s); if (!v) return bad("int"); out = *v; return true; }
    case Kind::Long: { auto v = ParseLong(s); if (!v) return bad("long"); out = *v; return true; }
    case Kind::Boolean: { auto v = ParseBoolean(s); if (!v) return bad("boolean"); out = *v; return true; }
    case Kind::Double: { auto v = ParseDouble(s); if (!v) return bad("double"); out = *v; return true; }
    case Kind::Decimal: {
        auto v = Decimal::Parse(s);
        if (!v) return bad("decimal");
        out = std::make_unique<Decimal>(std::move(*v));
        return true;
    }
    case Kind::DateTime: {
        auto v = DateTime::Parse(s);
        if (!v) return bad("dateTime");
        out = std::make_unique<DateTime>(std::move(*v));
        return true;
    }
    case Kind::Enum: {
        int at = m.enumeration->Find(s);
        if (at < 0) {
            error = Contract(path, "texto desconhecido da enumeração " + m.enumeration->name + ": " + Quoted(text));
            return false;
        }
        out = int32_t(at);
        return true;
    }
    default: return false;
    }
}

bool ReadArray(QXmlStreamReader& r, const Member& m, const std::string& ownNs, const std::string& path, int depth,
               const Limits& limits, SoapError& error, Value& out) {
    out = ZeroValue(m.kind);
    const QString itemNs = Q(m.itemNs.empty() ? ownNs : m.itemNs);
    const QString item = Q(m.itemName);
    size_t count = 0;
    while (r.readNextStartElement()) {
        if (r.name() != item || r.namespaceUri() != itemNs) {
            r.skipCurrentElement();
            continue;
        }
        ++count;
        const std::string here = path + "/" + m.itemName + "[" + std::to_string(count) + "]";
        switch (m.kind) {
        case Kind::RecordArray: {
            RecordPtr rec;
            if (IsNil(r)) r.skipCurrentElement();
            else if (!(rec = ReadRecord(r, *m.record, here, depth + 1, limits, error))) return false;
            std::get<std::vector<RecordPtr>>(out).push_back(std::move(rec));
            break;
        }
        case Kind::StringArray: {
            QString text;
            if (!ReadText(r, here, error, text)) return false;
            std::get<std::vector<std::string>>(out).push_back(text.toStdString());
            break;
        }
        case Kind::IntArray: case Kind::EnumArray: {
            Member simple{m.itemName, m.kind == Kind::IntArray ? Kind::Int : Kind::Enum, 0, nullptr, m.enumeration};
            Value v;
            if (!ReadSimple(r, simple, here, error, v)) return false;
            std::get<std::vector<int32_t>>(out).push_back(std::get<int32_t>(v));
            break;
        }
        default: return false;
        }
    }
    if (r.hasError()) {
        error = Contract(path, "XML malformado");
        return false;
    }
    return true;
}

} // namespace

RecordPtr ReadRecord(QXmlStreamReader& r, const RecordType& type, const std::string& path, int depth,
                     const Limits& limits, SoapError& error) {
    if (depth > limits.maxDepth) {
        error = Contract(path, "aninhamento além de " + std::to_string(limits.maxDepth) + " níveis");
        return nullptr;
    }
    auto record = std::make_unique<Record>(type);
    std::vector<bool> seen(type.members.size(), false);
    const QString ns = Q(type.ns);
    while (r.readNextStartElement()) {
        int i = r.namespaceUri() == ns ? type.Find(r.name().toString().toStdString()) : -1;
        if (i < 0) {   // names no member: a newer peer may add members
            r.skipCurrentElement();
            continue;
        }
        const Member& m = type.members[size_t(i)];
        const std::string here = path + "/" + m.name;
        if (seen[size_t(i)]) {
            error = Contract(here, "elemento repetido");
            return nullptr;
        }
        seen[size_t(i)] = true;
        Value v;
        if (IsNil(r)) {
            // A nil element reads as "present, no value" where the member
            // can hold no value; a simple member stays absent with its zero.
            r.skipCurrentElement();
            if (m.kind == Kind::Decimal || m.kind == Kind::DateTime || m.kind == Kind::Record)
                record->Set(size_t(i), ZeroValue(m.kind));
            continue;
        }
        if (m.kind == Kind::Record) {
            RecordPtr child = ReadRecord(r, *m.record, here, depth + 1, limits, error);
            if (!child) return nullptr;
            v = std::move(child);
        } else if (m.kind == Kind::RecordArray || m.kind == Kind::StringArray || m.kind == Kind::IntArray ||
                   m.kind == Kind::EnumArray) {
            if (!ReadArray(r, m, type.ns, here, depth, limits, error, v)) return nullptr;
        } else if (!ReadSimple(r, m, here, error, v)) {
            return nullptr;
        }
        record->Set(size_t(i), std::move(v));
    }
    if (r.hasError()) {
        error = Contract(path, "XML malformado: " + r.errorString().toStdString());
        return nullptr;
    }
    return record;
}

std::optional<SoapError> BuildRequest(const Record& params, std::string& xml) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(QLatin1String(kEnvelopeNs), QStringLiteral("s"));
    w.writeNamespace(QLatin1String(kXsiNs), QStringLiteral("i"));
    w.writeStartElement(QLatin1String(kEnvelopeNs), QStringLiteral("Envelope"));
    w.writeStartElement(QLatin1String(kEnvelopeNs), QStringLiteral("Body"));
    // On the body, so that the element and its own members go unprefixed.
    w.writeDefaultNamespace(Q(params.Type().ns));
    w.writeStartElement(Q(params.Type().ns), Q(params.Type().name));
    if (auto e = WriteMembers(w, params, params.Type().name)) return e;
    w.writeEndDocument();
    xml.assign(out.constData(), size_t(out.size()));
    return std::nullopt;
}

std::string BuildResponse(const Record& response) {
    std::string xml;
    if (auto e = BuildRequest(response, xml)) return std::string();
    return xml;
}

std::string BuildFault(const std::string& code, const std::string& text) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(QLatin1String(kEnvelopeNs), QStringLiteral("s"));
    w.writeStartElement(QLatin1String(kEnvelopeNs), QStringLiteral("Envelope"));
    w.writeStartElement(QLatin1String(kEnvelopeNs), QStringLiteral("Body"));
    w.writeStartElement(QLatin1String(kEnvelopeNs), QStringLiteral("Fault"));
    w.writeTextElement(QStringLiteral("faultcode"), Q(code));
    w.writeTextElement(QStringLiteral("faultstring"), Q(text));
    w.writeEndDocument();
    return std::string(out.constData(), size_t(out.size()));
}

RecordPtr ParseResponse(const std::string& xml, const RecordType& responseType, const Limits& limits,
                        SoapError& error) {
    if (int64_t(xml.size()) > limits.maxBytes) {
        error = Contract("Envelope", "resposta maior que " + std::to_string(limits.maxBytes) + " bytes");
        return nullptr;
    }
    QXmlStreamReader r(QByteArray::fromRawData(xml.data(), qsizetype(xml.size())));
    const QLatin1String env(kEnvelopeNs);
    // Up to the envelope: a DOCTYPE could declare entities, so none is taken.
    while (!r.atEnd()) {
        auto t = r.readNext();
        if (t == QXmlStreamReader::DTD) {
            error = Contract("Envelope", "DOCTYPE recusado");
            return nullptr;
        }
        if (t == QXmlStreamReader::StartElement) break;
    }
    if (r.hasError() || !r.isStartElement() || r.name() != QLatin1String("Envelope") || r.namespaceUri() != env) {
        error = Contract("Envelope", "não é um envelope SOAP 1.1");
        return nullptr;
    }
    bool inBody = false;
    while (r.readNextStartElement()) {
        if (r.namespaceUri() == env && r.name() == QLatin1String("Body")) {
            inBody = true;
            break;
        }
        r.skipCurrentElement();   // Header
    }
    if (!inBody || !r.readNextStartElement()) {
        error = Contract("Envelope/Body", r.hasError() ? "XML malformado" : "corpo vazio");
        return nullptr;
    }
    if (r.namespaceUri() == env && r.name() == QLatin1String("Fault")) {
        SoapError fault;
        fault.kind = SoapError::Kind::Fault;
        fault.path = "Envelope/Body/Fault";
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("faultcode")) fault.faultCode = r.readElementText(QXmlStreamReader::SkipChildElements).toStdString();
            else if (r.name() == QLatin1String("faultstring")) fault.faultString = r.readElementText(QXmlStreamReader::SkipChildElements).toStdString();
            else r.skipCurrentElement();
        }
        if (r.hasError()) {
            error = Contract("Envelope/Body/Fault", "XML malformado");
            return nullptr;
        }
        fault.text = "O serviço respondeu com falha SOAP " + fault.faultCode + ": " + fault.faultString;
        error = fault;
        return nullptr;
    }
    const std::string path = "Envelope/Body/" + responseType.name;
    if (r.name() != Q(responseType.name) || r.namespaceUri() != Q(responseType.ns)) {
        error = Contract("Envelope/Body", "esperava " + responseType.name + ", veio " + r.name().toString().toStdString());
        return nullptr;
    }
    RecordPtr record = ReadRecord(r, responseType, path, 3, limits, error);
    if (!record) return nullptr;
    // The rest must still be well-formed: a truncated reply is no reply.
    while (!r.atEnd()) {
        auto t = r.readNext();
        if (t == QXmlStreamReader::DTD) {
            error = Contract("Envelope", "DOCTYPE recusado");
            return nullptr;
        }
    }
    if (r.hasError()) {
        error = Contract("Envelope", "XML malformado: " + r.errorString().toStdString());
        return nullptr;
    }
    return record;
}

} // namespace qk::soap
