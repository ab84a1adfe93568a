#include "platform/soap/wire.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <map>
#include <memory>

namespace qk::soap {

bool IsXmlBlank(QStringView text) {
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return false;
    return true;
}

void WriteCharacters(QXmlStreamWriter& w, const QString& text) {
    qsizetype from = 0;
    for (qsizetype cr = text.indexOf(QChar('\r')); cr >= 0; cr = text.indexOf(QChar('\r'), from)) {
        w.writeCharacters(text.mid(from, cr - from));
        w.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    w.writeCharacters(text.mid(from));
}

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Skips the element the reader is on, children included, refusing nesting
// deeper than `levels` below it: what no member names is still bounded.
bool SkipElement(QXmlStreamReader& r, int levels, const std::string& path, const Limits& limits, SoapError& error) {
    for (int open = 1; open > 0 && !r.atEnd();) {
        auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement && ++open > levels + 1) {
            error = TooDeepError(path, limits.maxDepth);
            return false;
        }
        if (t == QXmlStreamReader::EndElement) --open;
    }
    return true;
}

bool IsNil(const QXmlStreamReader& r) {
    auto v = r.attributes().value(QLatin1String(kXsiNs), QLatin1String("nil"));
    return v == QLatin1String("true") || v == QLatin1String("1");
}

// Reads a nil element to its end. A nil element is empty: a value or elements inside it are a
// reply outside the contract, not something to drop unread.
bool ReadNil(QXmlStreamReader& r, const std::string& path, SoapError& error) {
    while (!r.atEnd()) {
        auto t = r.readNext();
        if (t == QXmlStreamReader::EndElement) return true;
        if (t == QXmlStreamReader::StartElement || (t == QXmlStreamReader::Characters && !r.isWhitespace())) {
            error = ContractError(path, "elemento nulo (xsi:nil) com conteúdo");
            return false;
        }
    }
    error = ContractError(path, "XML malformado");
    return false;
}

// The writer's state that QXmlStreamWriter does not keep for us: the
// default namespace in scope, so that an unqualified element can leave it.
struct Out {
    QXmlStreamWriter& w;
    QString defaultNs;
    int arrays = 0;   // arrays of another namespace open around the element being written
};

// Opens an element; an unqualified one (empty `ns`) undeclares a default
// namespace in scope. Returns the default namespace to restore on close.
QString Open(Out& o, const QString& ns, const QString& name) {
    QString outer = o.defaultNs;
    o.w.writeStartElement(ns, name);
    if (ns.isEmpty() && !o.defaultNs.isEmpty()) {
        o.w.writeDefaultNamespace(QString());
        o.defaultNs.clear();
    }
    return outer;
}

void Close(Out& o, const QString& outer) {
    o.w.writeEndElement();
    o.defaultNs = outer;
}

void WriteNil(Out& o, const QString& ns, const QString& name) {
    QString outer = Open(o, ns, name);
    o.w.writeAttribute(QLatin1String(kXsiNs), QStringLiteral("nil"), QStringLiteral("true"));
    Close(o, outer);
}

std::optional<SoapError> WriteText(Out& o, const QString& ns, const QString& name, const std::string& text,
                                   const std::string& path) {
    if (auto e = CheckXmlText(text, path)) return e;
    QString outer = Open(o, ns, name);
    WriteCharacters(o.w, Q(text));
    Close(o, outer);
    return std::nullopt;
}

std::optional<SoapError> EnumText(const EnumType& e, int32_t position, const std::string& path, QString& out) {
    if (position < 0 || size_t(position) >= e.values.size()) return UnknownEnumValueError(position, path, e.name);
    out = Q(e.values[size_t(position)]);
    return std::nullopt;
}

bool IsEmptyArray(const Value& v) {
    return std::visit([](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (requires { x.empty(); x.begin(); x.size(); } && !std::is_same_v<T, std::string> &&
                      !std::is_same_v<T, Bytes>)
            return x.empty();
        else
            return false;
    }, v);
}

// An xs:anyType value: its type as xsi:type, an array as one "anyType"
// element per item, Empty as nil.
std::optional<SoapError> WriteVariant(Out& o, const QString& ns, const QString& name, const Variant& v,
                                      const std::string& path) {
    if (v.IsEmpty()) {
        WriteNil(o, ns, name);
        return std::nullopt;
    }
    QString outer = Open(o, ns, name);
    if (auto* items = v.If<Variant::Items>()) {
        for (size_t k = 0; k < items->size(); ++k)
            if (auto e = WriteVariant(o, ns, QStringLiteral("anyType"), (*items)[k],
                                      path + "/anyType[" + std::to_string(k + 1) + "]"))
                return e;
    } else {
        std::string text = v.Lexical();
        if (auto e = CheckXmlText(text, path)) return e;
        o.w.writeNamespace(QLatin1String(kXsdNs), QStringLiteral("d"));
        o.w.writeAttribute(QLatin1String(kXsiNs), QStringLiteral("type"), QStringLiteral("d:") + QLatin1String(v.XsdName()));
        WriteCharacters(o.w, Q(text));
    }
    Close(o, outer);
    return std::nullopt;
}

// Copies the element the reader stands on (its start tag just read), whole,
// to `w`, declaring in the copy every prefix its names use, so that it
// stands alone wherever it goes. `outerDefault` is the default namespace
// in scope where the copy is written. Leaves the reader on its end tag.
bool CopyElement(QXmlStreamReader& r, QXmlStreamWriter& w, const QString& outerDefault, int maxDepth) {
    std::vector<std::map<QString, QString>> scopes;
    auto declared = [&](const QString& prefix, const QString& uri) {
        for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
            if (auto found = it->find(prefix); found != it->end()) return found->second == uri;
        return prefix.isEmpty() ? uri == outerDefault : false;
    };
    // Collected first and written in prefix order (the default one first):
    // the same element gets the same declarations in the same order, whether
    // they stood on it or far above it, so that a copy of a copy is the copy.
    auto declare = [&](const QString& prefix, const QString& uri) {
        if (prefix == QLatin1String("xml") || declared(prefix, uri)) return;
        scopes.back()[prefix] = uri;
    };
    do {
        switch (r.tokenType()) {
        case QXmlStreamReader::StartElement:
            if (int(scopes.size()) >= maxDepth) return false;
            scopes.emplace_back();
            w.writeStartElement(r.qualifiedName().toString());
            for (const auto& d : r.namespaceDeclarations()) declare(d.prefix().toString(), d.namespaceUri().toString());
            declare(r.prefix().toString(), r.namespaceUri().toString());
            for (const auto& a : r.attributes())
                if (!a.prefix().isEmpty()) declare(a.prefix().toString(), a.namespaceUri().toString());
            for (const auto& [prefix, uri] : scopes.back()) {
                if (prefix.isEmpty()) w.writeDefaultNamespace(uri);
                else w.writeNamespace(uri, prefix);
            }
            for (const auto& a : r.attributes()) w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            break;
        case QXmlStreamReader::EndElement:
            w.writeEndElement();
            scopes.pop_back();
            break;
        case QXmlStreamReader::Characters:
            WriteCharacters(w, r.text().toString());
            break;
        case QXmlStreamReader::DTD:
            return false;
        default:   // comments and processing instructions are not part of the document's data
            break;
        }
        if (scopes.empty()) return true;
        r.readNext();
    } while (!r.hasError());
    return false;
}

// A stored document written as the member's element.
std::optional<SoapError> WriteDocument(Out& o, const std::string& markup, const std::string& path) {
    auto bad = [&] {
        return SerialiseError(path, "O documento XML de " + path + " está malformado; nada foi enviado.");
    };
    QXmlStreamReader r(QByteArray::fromRawData(markup.data(), qsizetype(markup.size())));
    while (!r.atEnd() && r.readNext() != QXmlStreamReader::StartElement)
        if (r.tokenType() == QXmlStreamReader::DTD) return bad();
    if (!r.isStartElement() || !CopyElement(r, o.w, o.defaultNs, 256)) return bad();
    // Nothing but blanks, comments and instructions after the one element.
    while (!r.atEnd()) {
        auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement || t == QXmlStreamReader::DTD ||
            (t == QXmlStreamReader::Characters && !r.isWhitespace()))
            return bad();
    }
    if (r.hasError()) return bad();
    return std::nullopt;
}

std::optional<SoapError> WriteRecordBody(Out& o, const Record& record, const std::string& path);

std::optional<SoapError> WriteRecordElement(Out& o, const Record* record, const QString& ns, const QString& name,
                                            const std::string& path) {
    if (!record) {
        WriteNil(o, ns, name);
        return std::nullopt;
    }
    QString outer = Open(o, ns, name);
    if (auto e = WriteRecordBody(o, *record, path)) return e;
    Close(o, outer);
    return std::nullopt;
}

// The items of an array member, each as an element `item` in `itemNs`.
std::optional<SoapError> WriteItems(Out& o, const Member& m, const Value& v, const QString& itemNs,
                                    const QString& item, const std::string& path) {
    auto here = [&](size_t k) { return path + "/" + item.toStdString() + "[" + std::to_string(k + 1) + "]"; };
    switch (m.kind) {
    case Kind::RecordArray: {
        auto& items = std::get<std::vector<RecordPtr>>(v);
        for (size_t k = 0; k < items.size(); ++k)
            if (auto e = WriteRecordElement(o, items[k].get(), itemNs, item, here(k))) return e;
        break;
    }
    case Kind::StringArray: {
        auto& items = std::get<std::vector<std::string>>(v);
        for (size_t k = 0; k < items.size(); ++k)
            if (auto e = WriteText(o, itemNs, item, items[k], here(k))) return e;
        break;
    }
    case Kind::AnyTypeArray: {
        auto& items = std::get<std::vector<Variant>>(v);
        for (size_t k = 0; k < items.size(); ++k)
            if (auto e = WriteVariant(o, itemNs, item, items[k], here(k))) return e;
        break;
    }
    default: {
        auto& items = std::get<std::vector<int32_t>>(v);
        for (size_t k = 0; k < items.size(); ++k) {
            QString text = QString::number(items[k]);
            if (m.kind == Kind::EnumArray)
                if (auto e = EnumText(*m.enumeration, items[k], path, text)) return e;
            QString outer = Open(o, itemNs, item);
            WriteCharacters(o.w, text);
            Close(o, outer);
        }
    }
    }
    return std::nullopt;
}

std::optional<SoapError> WriteRecordBody(Out& o, const Record& record, const std::string& path) {
    const Layout& layout = record.Members();
    // The ancestors' namespaces once, on the record's own element ("b1" for
    // the nearest other one…), not once per inherited member.
    int declared = 0;
    for (const RecordType* t = record.Type().base; t; t = t->base) {
        bool again = t->ns == record.Type().ns;
        for (const RecordType* d = record.Type().base; d != t && !again; d = d->base) again = d->ns == t->ns;
        if (!again && !t->ns.empty()) o.w.writeNamespace(Q(t->ns), QStringLiteral("b%1").arg(++declared));
    }
    for (size_t i = 0; i < layout.entries.size(); ++i) {
        if (!record.Present(i)) continue;
        const Member& m = *layout.entries[i].member;
        const std::string& declNs = layout.entries[i].declaredBy->ns;
        const QString ns = m.Unqualified() ? QString() : Q(declNs);
        const QString name = Q(m.name);
        const std::string here = path + "/" + m.name;
        const Value& v = record.Get(i);
        auto noValue = [&]() -> std::optional<SoapError> {
            // Nil is a value the contract allows wherever the member is
            // nillable, required or not (a nullable parameter); elsewhere
            // there is nothing lawful to write.
            if (!m.Nillable()) return MissingValueError(here);
            WriteNil(o, ns, name);
            return std::nullopt;
        };
        if (record.IsNil(i)) {
            WriteNil(o, ns, name);
            continue;
        }
        auto simple = [&](const QString& text) {
            QString outer = Open(o, ns, name);
            WriteCharacters(o.w, text);
            Close(o, outer);
        };
        switch (m.kind) {
        case Kind::String:
            if (auto e = WriteText(o, ns, name, std::get<std::string>(v), here)) return e;
            break;
        case Kind::Int: simple(QString::number(std::get<int32_t>(v))); break;
        case Kind::Long: simple(QString::number(std::get<int64_t>(v))); break;
        case Kind::Short: simple(QString::number(std::get<int16_t>(v))); break;
        case Kind::UnsignedByte: simple(QString::number(std::get<uint8_t>(v))); break;
        case Kind::Boolean: simple(Q(FormatBoolean(std::get<bool>(v)))); break;
        case Kind::Double: simple(Q(FormatDouble(std::get<double>(v)))); break;
        case Kind::Bytes: simple(Q(EncodeBase64(std::get<Bytes>(v)))); break;
        case Kind::AnyType:
            if (auto e = WriteVariant(o, ns, name, std::get<Variant>(v), here)) return e;
            break;
        case Kind::XmlDocument: {
            auto& doc = std::get<XmlText>(v);
            if (!doc) { if (auto e = noValue()) return e; break; }
            if (auto e = WriteDocument(o, *doc, here)) return e;
            break;
        }
        case Kind::Enum: {
            QString text;
            if (auto e = EnumText(*m.enumeration, std::get<int32_t>(v), here, text)) return e;
            simple(text);
            break;
        }
        case Kind::Decimal: {
            auto& d = std::get<std::unique_ptr<Decimal>>(v);
            if (!d) { if (auto e = noValue()) return e; break; }
            simple(Q(d->Text()));
            break;
        }
        case Kind::DateTime: {
            auto& d = std::get<std::unique_ptr<DateTime>>(v);
            if (!d) { if (auto e = noValue()) return e; break; }
            simple(Q(d->Text()));
            break;
        }
        case Kind::Record: {
            auto& r = std::get<RecordPtr>(v);
            if (!r) { if (auto e = noValue()) return e; break; }
            if (auto e = WriteRecordElement(o, r.get(), ns, name, here)) return e;
            break;
        }
        case Kind::RecordArray: case Kind::StringArray: case Kind::IntArray: case Kind::EnumArray:
        case Kind::AnyTypeArray: {
            if (m.Unbounded()) {
                // Each item stands directly in the record, named and qualified as the member.
                if (auto e = WriteItems(o, m, v, ns, name, path)) return e;
                break;
            }
            // An array without items is written as an element without children.
            const QString itemNs = m.Unqualified() ? QString() : Q(m.itemNs.empty() ? declNs : m.itemNs);
            QString outer = Open(o, ns, name);
            // One declaration for all the items, not one per item. Inside an
            // outer array's items "a" may be the prefix of this very element,
            // so a nested array declares a prefix of its own.
            const bool declare = itemNs != ns && !itemNs.isEmpty() && !IsEmptyArray(v);
            if (declare)
                o.w.writeNamespace(itemNs, o.arrays == 0 ? QStringLiteral("a") : QStringLiteral("a%1").arg(o.arrays));
            o.arrays += declare;
            auto e = WriteItems(o, m, v, itemNs, Q(m.itemName), here);
            o.arrays -= declare;
            if (e) return e;
            Close(o, outer);
            break;
        }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<SoapError> WriteMembers(QXmlStreamWriter& w, const Record& record, const std::string& path) {
    // The caller's element is taken to stand in the record type's namespace as default.
    Out o{w, Q(record.Type().ns)};
    return WriteRecordBody(o, record, path);
}

namespace {

// The text of a simple element; a child element inside it is a contract error.
bool ReadText(QXmlStreamReader& r, const std::string& path, SoapError& error, QString& text) {
    text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (r.hasError()) {
        error = ContractError(path, r.error() == QXmlStreamReader::UnexpectedElementError ? "esperava um valor simples"
                                                                                   : "XML malformado");
        return false;
    }
    return true;
}

enum class Next { Child, End, Failed };

// The next child element inside the element the reader is in, or its end
// tag. An element that holds a record's members or an array's items holds
// no text of its own: text there (a value where a list was expected) is a
// contract error, never an empty record or list. A malformed document ends
// as End with the reader's error set.
Next NextChild(QXmlStreamReader& r, const std::string& path, const char* expected, SoapError& error) {
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: return Next::Child;
        case QXmlStreamReader::EndElement: return Next::End;
        case QXmlStreamReader::Characters:
            if (!IsXmlBlank(r.text())) {
                error = ContractError(path,
                                      std::string("texto onde se esperava ") + expected + ": " + QuotedPeerText(r.text()));
                return Next::Failed;
            }
            break;
        default:   // comments and processing instructions
            break;
        }
    }
    return Next::End;
}

} // namespace

bool ParseSimpleText(const QString& text, const Member& m, const std::string& path, SoapError& error, Value& out) {
    std::string s = text.toStdString();
    auto bad = [&](const char* what) {
        error = ContractError(path, std::string("valor inválido para ") + what + ": " + QuotedPeerText(text));
        return false;
    };
    switch (m.kind) {
    case Kind::String: out = std::move(s); return true;
    case Kind::Int: { auto v = ParseInt(s); if (!v) return bad("int"); out = *v; return true; }
    case Kind::Long: { auto v = ParseLong(s); if (!v) return bad("long"); out = *v; return true; }
    case Kind::Short: { auto v = ParseShort(s); if (!v) return bad("short"); out = *v; return true; }
    case Kind::UnsignedByte: { auto v = ParseUnsignedByte(s); if (!v) return bad("unsignedByte"); out = *v; return true; }
    case Kind::Boolean: { auto v = ParseBoolean(s); if (!v) return bad("boolean"); out = *v; return true; }
    case Kind::Double: { auto v = ParseDouble(s); if (!v) return bad("double"); out = *v; return true; }
    case Kind::Bytes: { auto v = DecodeBase64(s); if (!v) return bad("base64Binary"); out = std::move(*v); return true; }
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
            error = ContractError(path, "texto desconhecido da enumeração " + m.enumeration->name + ": " +
                                            QuotedPeerText(text));
            return false;
        }
        out = int32_t(at);
        return true;
    }
    default: return false;
    }
}

namespace {

bool ReadSimple(QXmlStreamReader& r, const Member& m, const std::string& path, SoapError& error, Value& out) {
    QString text;
    if (!ReadText(r, path, error, text)) return false;
    return ParseSimpleText(text, m, path, error, out);
}

bool ReadVariant(QXmlStreamReader& r, const std::string& path, int depth, const Limits& limits, SoapError& error,
                 Variant& out) {
    if (depth > limits.maxDepth) {
        error = TooDeepError(path, limits.maxDepth);
        return false;
    }
    if (IsNil(r)) {
        if (!ReadNil(r, path, error)) return false;
        out = Variant();
        return true;
    }
    QString type = r.attributes().value(QLatin1String(kXsiNs), QLatin1String("type")).toString();
    if (type.isEmpty()) {
        // No type: an element with children is an array of values, one without is text.
        Variant::Items items;
        QString text;
        bool children = false;
        while (!r.atEnd()) {
            auto t = r.readNext();
            if (t == QXmlStreamReader::Characters) text += r.text();
            else if (t == QXmlStreamReader::StartElement) {
                children = true;
                Variant item;
                if (!ReadVariant(r, path + "/" + PeerText(r.name(), 64) + "[" + std::to_string(items.size() + 1) + "]",
                                 depth + 1, limits, error, item))
                    return false;
                items.push_back(std::move(item));
            } else if (t == QXmlStreamReader::EndElement) break;
            if (children && !IsXmlBlank(text)) {   // a value and a list at once
                error = ContractError(path,
                                      "texto e elementos misturados: " + QuotedPeerText(QStringView(text).trimmed()));
                return false;
            }
        }
        if (r.hasError()) {
            error = ContractError(path, "XML malformado");
            return false;
        }
        out = children ? Variant::Of(std::move(items)) : Variant::Of(text.toStdString());
        return true;
    }
    QString local = type.mid(type.indexOf(QLatin1Char(':')) + 1);
    QString text;
    if (!ReadText(r, path, error, text)) return false;
    auto v = Variant::FromLexical(local.toStdString(), text.toStdString());
    if (!v) {
        error =
            ContractError(path, "valor inválido para o tipo " + QuotedPeerText(type) + ": " + QuotedPeerText(text));
        return false;
    }
    out = std::move(*v);
    return true;
}

bool ReadArrayItem(QXmlStreamReader& r, const Member& m, const std::string& here, int depth, const Limits& limits,
                   SoapError& error, Value& out) {
    switch (m.kind) {
    case Kind::RecordArray: {
        RecordPtr rec;
        if (IsNil(r)) {
            if (!ReadNil(r, here, error)) return false;
        } else if (!(rec = ReadRecord(r, *m.record, here, depth + 1, limits, error))) return false;
        std::get<std::vector<RecordPtr>>(out).push_back(std::move(rec));
        return true;
    }
    case Kind::StringArray: {
        QString text;
        if (!ReadText(r, here, error, text)) return false;
        std::get<std::vector<std::string>>(out).push_back(text.toStdString());
        return true;
    }
    case Kind::AnyTypeArray: {
        Variant v;
        if (!ReadVariant(r, here, depth + 1, limits, error, v)) return false;
        std::get<std::vector<Variant>>(out).push_back(std::move(v));
        return true;
    }
    case Kind::IntArray: case Kind::EnumArray: {
        Member simple{m.itemName, m.kind == Kind::IntArray ? Kind::Int : Kind::Enum, 0, nullptr, m.enumeration, "", ""};
        Value v;
        if (!ReadSimple(r, simple, here, error, v)) return false;
        std::get<std::vector<int32_t>>(out).push_back(std::get<int32_t>(v));
        return true;
    }
    default: return false;
    }
}

bool ReadArray(QXmlStreamReader& r, const Member& m, const std::string& ownNs, const std::string& path, int depth,
               const Limits& limits, SoapError& error, Value& out) {
    out = ZeroValue(m.kind);
    const QString itemNs = m.Unqualified() ? QString() : Q(m.itemNs.empty() ? ownNs : m.itemNs);
    const QString item = Q(m.itemName);
    size_t count = 0;
    for (Next next; (next = NextChild(r, path, "uma lista", error)) != Next::End;) {
        if (next == Next::Failed) return false;
        if (r.name() != item || r.namespaceUri() != itemNs) {
            if (!SkipElement(r, limits.maxDepth - depth - 1, path, limits, error)) return false;
            continue;
        }
        ++count;
        const std::string here = path + "/" + m.itemName + "[" + std::to_string(count) + "]";
        if (!ReadArrayItem(r, m, here, depth, limits, error, out)) return false;
    }
    if (r.hasError()) {
        error = ContractError(path, "XML malformado");
        return false;
    }
    // Grown by doubling while it was read; what stays holds its items only.
    std::visit([](auto& x) {
        if constexpr (requires { x.shrink_to_fit(); }) x.shrink_to_fit();
    }, out);
    return true;
}

size_t ItemCount(const Value& array) {
    return std::visit([](const auto& x) -> size_t {
        using T = std::decay_t<decltype(x)>;
        if constexpr (requires { x.size(); x.begin(); } && !std::is_same_v<T, std::string> && !std::is_same_v<T, Bytes>)
            return x.size();
        else
            return 0;
    }, array);
}

// Value kinds whose nil has to be remembered apart from the zero.
bool NilIsKept(Kind k) {
    return k == Kind::Int || k == Kind::Long || k == Kind::Short || k == Kind::UnsignedByte || k == Kind::Boolean ||
           k == Kind::Double || k == Kind::Enum || k == Kind::Bytes;
}

} // namespace

RecordPtr ReadRecord(QXmlStreamReader& r, const RecordType& type, const std::string& path, int depth,
                     const Limits& limits, SoapError& error) {
    if (depth > limits.maxDepth) {
        error = TooDeepError(path, limits.maxDepth);
        return nullptr;
    }
    auto record = std::make_unique<Record>(type);
    const Layout& layout = record->Members();
    std::vector<bool> seen(layout.entries.size(), false);
    // Compared in place, without a copy of either name: this runs once per element of a reply.
    auto find = [&](QStringView ns, QStringView name) -> int {
        for (size_t k = layout.entries.size(); k-- > 0;) {
            const Member& m = *layout.entries[k].member;
            if (QAnyStringView::compare(name, QUtf8StringView(m.name)) != 0) continue;
            // A document is its own element, in its own namespace (a schema's is XML Schema's).
            if (m.kind == Kind::XmlDocument) return int(k);
            if (m.Unqualified() ? ns.isEmpty()
                                : QAnyStringView::compare(ns, QUtf8StringView(layout.entries[k].declaredBy->ns)) == 0)
                return int(k);
        }
        return -1;
    };
    for (Next next; (next = NextChild(r, path, "um registro", error)) != Next::End;) {
        if (next == Next::Failed) return nullptr;
        int i = find(r.namespaceUri(), r.name());
        if (i < 0) {   // names no member: a newer peer may add members
            if (!SkipElement(r, limits.maxDepth - depth - 1, path, limits, error)) return nullptr;
            continue;
        }
        const Member& m = *layout.entries[size_t(i)].member;
        const std::string& declNs = layout.entries[size_t(i)].declaredBy->ns;
        std::string here = path + "/" + m.name;
        if (m.Unbounded() && IsArrayKind(m.kind)) {
            // Each element is one item; the member is present from the first.
            Value items = record->Set(size_t(i), ZeroValue(m.kind));
            if (!seen[size_t(i)]) items = ZeroValue(m.kind);
            seen[size_t(i)] = true;
            here += "[" + std::to_string(ItemCount(items) + 1) + "]";
            if (!ReadArrayItem(r, m, here, depth, limits, error, items)) return nullptr;
            record->Set(size_t(i), std::move(items));
            continue;
        }
        if (seen[size_t(i)]) {
            error = ContractError(here, "elemento repetido");
            return nullptr;
        }
        seen[size_t(i)] = true;
        Value v;
        if (IsNil(r)) {
            // A nil element reads as "present, no value" where the member
            // can hold no value, and as nil where a nullable number,
            // Boolean or enumeration would otherwise read as its zero; a
            // text stays absent with its zero.
            if (!ReadNil(r, here, error)) return nullptr;
            if (m.kind == Kind::Decimal || m.kind == Kind::DateTime || m.kind == Kind::Record)
                record->Set(size_t(i), ZeroValue(m.kind));
            else if (m.kind == Kind::AnyType)
                record->Set(size_t(i), Variant());
            else if (NilIsKept(m.kind) && m.Nillable())
                record->SetNil(size_t(i));
            continue;
        }
        if (m.kind == Kind::Record) {
            RecordPtr child = ReadRecord(r, *m.record, here, depth + 1, limits, error);
            if (!child) return nullptr;
            v = std::move(child);
        } else if (m.kind == Kind::AnyType) {
            Variant any;
            if (!ReadVariant(r, here, depth + 1, limits, error, any)) return nullptr;
            v = std::move(any);
        } else if (m.kind == Kind::XmlDocument) {
            QString markup;
            QXmlStreamWriter w(&markup);
            if (!CopyElement(r, w, QString(), limits.maxDepth - depth)) {
                error = ContractError(here, r.hasError() ? "XML malformado" : "documento aninhado demais");
                return nullptr;
            }
            v = std::make_shared<const std::string>(markup.toStdString());
        } else if (IsArrayKind(m.kind)) {
            if (!ReadArray(r, m, declNs, here, depth, limits, error, v)) return nullptr;
        } else if (!ReadSimple(r, m, here, error, v)) {
            return nullptr;
        }
        record->Set(size_t(i), std::move(v));
    }
    if (r.hasError()) {
        error = ContractError(path, "XML malformado: " + PeerText(r.errorString(), 200));
        return nullptr;
    }
    return record;
}

std::optional<SoapError> BuildRequest(const Record& params, std::string& xml) {
    return BuildRequest(params, xml, WriteOptions{});
}

std::optional<bool> IsLatin1Encoding(const std::string& encoding) {
    QString e = Q(encoding).toLower();
    if (e.isEmpty() || e == QLatin1String("utf-8") || e == QLatin1String("utf8")) return false;
    if (e == QLatin1String("iso-8859-1") || e == QLatin1String("latin1") || e == QLatin1String("iso8859-1")) return true;
    return std::nullopt;
}

std::optional<SoapError> EncodeDocument(const QString& document, const std::string& encoding, std::string& out) {
    auto latin1 = IsLatin1Encoding(encoding);
    if (!latin1) return UnsupportedEncodingError(encoding);
    if (!*latin1) {
        QByteArray bytes = document.toUtf8();
        out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + std::string(bytes.constData(), size_t(bytes.size()));
        return std::nullopt;
    }
    out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    out.reserve(out.size() + size_t(document.size()));
    // Names and markup are ASCII here; only text and attribute values can
    // hold other characters, and there a character reference stands for any.
    for (auto it = document.begin(); it != document.end(); ++it) {
        char32_t cp = it->unicode();
        if (it->isHighSurrogate() && it + 1 != document.end() && (it + 1)->isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (cp <= 0xFF) out += char(cp);
        else out += "&#" + std::to_string(uint32_t(cp)) + ";";
    }
    return std::nullopt;
}

std::optional<SoapError> BuildRequest(const Record& params, std::string& xml, const WriteOptions& options) {
    auto latin1 = IsLatin1Encoding(options.encoding);
    if (!latin1) return UnsupportedEncodingError(options.encoding);
    QByteArray out;
    QString text;
    std::unique_ptr<QXmlStreamWriter> writer = *latin1 ? std::make_unique<QXmlStreamWriter>(&text)
                                                       : std::make_unique<QXmlStreamWriter>(&out);
    QXmlStreamWriter& w = *writer;
    if (!*latin1) w.writeStartDocument();
    w.writeNamespace(QLatin1String(kEnvelopeNs), QStringLiteral("s"));
    w.writeNamespace(QLatin1String(kXsiNs), QStringLiteral("i"));
    w.writeStartElement(QLatin1String(kEnvelopeNs), QStringLiteral("Envelope"));
    w.writeStartElement(QLatin1String(kEnvelopeNs), QStringLiteral("Body"));
    // On the body, so that the element and its own members go unprefixed.
    w.writeDefaultNamespace(Q(params.Type().ns));
    w.writeStartElement(Q(params.Type().ns), Q(params.Type().name));
    if (auto e = WriteMembers(w, params, params.Type().name)) return e;
    w.writeEndDocument();
    if (*latin1) return EncodeDocument(text, options.encoding, xml);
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
        error = TooLargeError(limits.maxBytes);
        return nullptr;
    }
    QXmlStreamReader r(QByteArray::fromRawData(xml.data(), qsizetype(xml.size())));
    const QLatin1String env(kEnvelopeNs);
    // Up to the envelope: a DOCTYPE could declare entities, so none is taken.
    while (!r.atEnd()) {
        auto t = r.readNext();
        if (t == QXmlStreamReader::DTD) {
            error = ContractError("Envelope", "DOCTYPE recusado");
            return nullptr;
        }
        if (t == QXmlStreamReader::StartElement) break;
    }
    if (r.hasError() || !r.isStartElement() || r.name() != QLatin1String("Envelope") || r.namespaceUri() != env) {
        error = ContractError("Envelope", "não é um envelope SOAP 1.1");
        return nullptr;
    }
    bool inBody = false;
    while (r.readNextStartElement()) {
        if (r.namespaceUri() == env && r.name() == QLatin1String("Body")) {
            inBody = true;
            break;
        }
        if (!SkipElement(r, limits.maxDepth - 2, "Envelope/Header", limits, error)) return nullptr;   // Header
    }
    if (!inBody || !r.readNextStartElement()) {
        error = ContractError("Envelope/Body", r.hasError() ? "XML malformado" : "corpo vazio");
        return nullptr;
    }
    if (r.namespaceUri() == env && r.name() == QLatin1String("Fault")) {
        QString code, text;
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("faultcode")) code = r.readElementText(QXmlStreamReader::SkipChildElements);
            else if (r.name() == QLatin1String("faultstring")) text = r.readElementText(QXmlStreamReader::SkipChildElements);
            else if (!SkipElement(r, limits.maxDepth - 4, "Envelope/Body/Fault", limits, error)) return nullptr;
        }
        if (r.hasError()) {
            error = ContractError("Envelope/Body/Fault", "XML malformado");
            return nullptr;
        }
        error = FaultError(code, text);
        return nullptr;
    }
    const std::string path = "Envelope/Body/" + responseType.name;
    if (r.name() != Q(responseType.name) || r.namespaceUri() != Q(responseType.ns)) {
        error = ContractError("Envelope/Body", "esperava " + responseType.name + ", veio " + PeerText(r.name()));
        return nullptr;
    }
    RecordPtr record = ReadRecord(r, responseType, path, 3, limits, error);
    if (!record) return nullptr;
    // The rest must still be well-formed: a truncated reply is no reply.
    while (!r.atEnd()) {
        auto t = r.readNext();
        if (t == QXmlStreamReader::DTD) {
            error = ContractError("Envelope", "DOCTYPE recusado");
            return nullptr;
        }
    }
    if (r.hasError()) {
        error = ContractError("Envelope", "XML malformado: " + PeerText(r.errorString(), 200));
        return nullptr;
    }
    return record;
}

} // namespace qk::soap
