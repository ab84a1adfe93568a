/*
 * Writes and reads rpc/encoded SOAP 1.1 messages. On the way out, BuildRpcMessage walks the
 * record's members recursively, giving values their xsi:type and stopping at the first error. On
 * the way in, ParseRpcResponse checks the size, has ParseTree build a tree under depth and element
 * limits, collects the ids of the body, and lets a Reader fill the record. The tree has to be
 * complete before reading starts, because a reference may point to an element further on. Reader
 * methods report failure by their return value and leave the reason in the shared error.
 */
#include "platform/soap/encoded.h"

#include "platform/soap/registry.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace qk::soap {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The XML Schema name of a simple kind ("" for the others).
const char* XsdOf(Kind k) {
    switch (k) {
    case Kind::String: return "string";
    case Kind::Int: return "int";
    case Kind::Long: return "long";
    case Kind::Short: return "short";
    case Kind::UnsignedByte: return "unsignedByte";
    case Kind::Boolean: return "boolean";
    case Kind::Double: return "double";
    case Kind::Decimal: return "decimal";
    case Kind::DateTime: return "dateTime";
    case Kind::Bytes: return "base64Binary";
    default: return "";
    }
}

// ---- writing ----

struct Writer {
    QXmlStreamWriter& w;
    std::map<std::string, QString> prefixes;   // type namespace → "NS2"…, the same all through the message

    QString Prefix(const std::string& ns) {
        auto it = prefixes.find(ns);
        if (it != prefixes.end()) return it->second;
        // Entries are not removed, so the count gives a fresh number: the first namespace gets
        // NS1, the second NS2.
        QString p = QStringLiteral("NS") + QString::number(prefixes.size() + 1);
        prefixes.emplace(ns, p);
        return p;
    }
    // A qualified type name for xsi:type and arrayType, its prefix declared on the current element.
    QString TypeName(const std::string& ns, const std::string& name) {
        QString p = Prefix(ns);
        // Call this after writeStartElement and before any content or child; later, the
        // declaration would land on the next element instead of this one.
        w.writeNamespace(Q(ns), p);
        return p + QLatin1Char(':') + Q(name);
    }
    void Type(const QString& qname) { w.writeAttribute(QLatin1String(kXsiNs), QStringLiteral("type"), qname); }
    void Nil(const QString& name) {
        w.writeStartElement(name);
        w.writeAttribute(QLatin1String(kXsiNs), QStringLiteral("nil"), QStringLiteral("true"));
        w.writeEndElement();
    }
};

std::optional<SoapError> WriteSimple(Writer& o, const QString& name, const char* xsd, const std::string& text,
                                     const std::string& path) {
    // The text is checked before the element is opened, because some characters cannot stand in
    // XML even when escaped.
    if (auto e = CheckXmlText(text, path)) return e;
    o.w.writeStartElement(name);
    o.Type(QStringLiteral("xsd:") + QLatin1String(xsd));
    WriteCharacters(o.w, Q(text));
    o.w.writeEndElement();
    return std::nullopt;
}

std::optional<SoapError> WriteVariant(Writer& o, const QString& name, const Variant& v, const std::string& path) {
    if (v.IsEmpty()) {
        o.Nil(name);
        return std::nullopt;
    }
    // A nested list becomes an array of anyType, and the recursion lets its items have different
    // types. Two items give xsd:anyType[2], the count that CheckCount compares on the way back.
    if (auto* items = v.If<Variant::Items>()) {
        o.w.writeStartElement(name);
        o.Type(QStringLiteral("SOAP-ENC:Array"));
        o.w.writeAttribute(QLatin1String(kEncodingNs), QStringLiteral("arrayType"),
                           QStringLiteral("xsd:anyType[%1]").arg(items->size()));
        for (size_t k = 0; k < items->size(); ++k)
            if (auto e = WriteVariant(o, QStringLiteral("item"), (*items)[k], path + "/item[" + std::to_string(k + 1) + "]"))
                return e;
        o.w.writeEndElement();
        return std::nullopt;
    }
    return WriteSimple(o, name, v.XsdName(), v.Lexical(), path);
}

// Declared ahead because records nest: WriteStruct reaches WriteValue through WriteAccessors, and
// WriteValue calls WriteStruct for a record member.
std::optional<SoapError> WriteStruct(Writer& o, const Record& record, const QString& name, const std::string& path);

std::optional<SoapError> WriteValue(Writer& o, const Member& m, const Value& v, const QString& name,
                                    const std::string& path) {
    auto noValue = [&]() -> std::optional<SoapError> {
        // Null objects are an error here unless the contract lets the member be nil.
        if (!m.Nillable()) return MissingValueError(path);
        o.Nil(name);
        return std::nullopt;
    };
    switch (m.kind) {
    case Kind::String: return WriteSimple(o, name, "string", std::get<std::string>(v), path);
    case Kind::Int: return WriteSimple(o, name, "int", FormatInt(std::get<int32_t>(v)), path);
    case Kind::Long: return WriteSimple(o, name, "long", FormatInt(std::get<int64_t>(v)), path);
    case Kind::Short: return WriteSimple(o, name, "short", FormatInt(std::get<int16_t>(v)), path);
    case Kind::UnsignedByte: return WriteSimple(o, name, "unsignedByte", FormatInt(std::get<uint8_t>(v)), path);
    case Kind::Boolean: return WriteSimple(o, name, "boolean", FormatBoolean(std::get<bool>(v)), path);
    case Kind::Double: return WriteSimple(o, name, "double", FormatDouble(std::get<double>(v)), path);
    case Kind::Bytes: return WriteSimple(o, name, "base64Binary", EncodeBase64(std::get<Bytes>(v)), path);
    case Kind::Decimal: {
        auto& d = std::get<std::unique_ptr<Decimal>>(v);
        return d ? WriteSimple(o, name, "decimal", d->Text(), path) : noValue();
    }
    case Kind::DateTime: {
        auto& d = std::get<std::unique_ptr<DateTime>>(v);
        return d ? WriteSimple(o, name, "dateTime", d->Text(), path) : noValue();
    }
    case Kind::AnyType: return WriteVariant(o, name, std::get<Variant>(v), path);
    case Kind::Enum: {
        // An enum value is an index into the enumeration's texts: 0 writes the first. With three
        // texts, 3 and -1 are refused before they are used as an index.
        int32_t at = std::get<int32_t>(v);
        if (at < 0 || size_t(at) >= m.enumeration->values.size())
            return UnknownEnumValueError(at, path, m.enumeration->name);
        o.w.writeStartElement(name);
        o.Type(o.TypeName(m.enumeration->ns, m.enumeration->name));
        WriteCharacters(o.w, Q(m.enumeration->values[size_t(at)]));
        o.w.writeEndElement();
        return std::nullopt;
    }
    case Kind::Record: {
        auto& r = std::get<RecordPtr>(v);
        return r ? WriteStruct(o, *r, name, path) : noValue();
    }
    case Kind::XmlDocument:
        return SerialiseError(path, "Um documento XML em " + path + " não tem forma rpc/encoded; nada foi enviado.");
    default: break;
    }
    // Arrays.
    size_t count = std::visit([](const auto& x) -> size_t {
        // The lambda is compiled for each alternative of Value, so the requires test gives those
        // that are no container a count of 0. Strings and bytes also have a size, but their kinds
        // have returned above.
        if constexpr (requires { x.size(); x.begin(); }) return x.size();
        else return 0;
    }, v);
    o.w.writeStartElement(name);
    o.Type(QStringLiteral("SOAP-ENC:Array"));
    QString item;
    // The item type is settled after the element is opened, because TypeName declares its prefix
    // there. An int list of three becomes xsd:int[3].
    switch (m.kind) {
    case Kind::RecordArray: item = o.TypeName(m.record->ns, m.record->name); break;
    case Kind::EnumArray: item = o.TypeName(m.enumeration->ns, m.enumeration->name); break;
    case Kind::StringArray: item = QStringLiteral("xsd:string"); break;
    case Kind::IntArray: item = QStringLiteral("xsd:int"); break;
    default: item = QStringLiteral("xsd:anyType"); break;
    }
    o.w.writeAttribute(QLatin1String(kEncodingNs), QStringLiteral("arrayType"),
                       item + QStringLiteral("[%1]").arg(count));
    const QString itemName = QStringLiteral("item");
    for (size_t k = 0; k < count; ++k) {
        const std::string here = path + "/item[" + std::to_string(k + 1) + "]";
        std::optional<SoapError> e;
        switch (m.kind) {
        case Kind::RecordArray: {
            // A null record keeps its place as a nil item, whatever Nillable says; dropping it
            // would shift the items after it and break the count just written.
            auto& r = std::get<std::vector<RecordPtr>>(v)[k];
            if (r) e = WriteStruct(o, *r, itemName, here);
            else o.Nil(itemName);
            break;
        }
        case Kind::StringArray: e = WriteSimple(o, itemName, "string", std::get<std::vector<std::string>>(v)[k], here); break;
        case Kind::IntArray: e = WriteSimple(o, itemName, "int", FormatInt(std::get<std::vector<int32_t>>(v)[k]), here); break;
        case Kind::EnumArray: {
            // A made-up single member sends the item through the Enum case above, which does the
            // range check and writes the type.
            Member one{m.itemName, Kind::Enum, 0, nullptr, m.enumeration, "", ""};
            e = WriteValue(o, one, std::get<std::vector<int32_t>>(v)[k], itemName, here);
            break;
        }
        default: e = WriteVariant(o, itemName, std::get<std::vector<Variant>>(v)[k], here); break;
        }
        if (e) return e;
    }
    o.w.writeEndElement();
    return std::nullopt;
}

// A record's present members as unqualified accessors, each with its type.
std::optional<SoapError> WriteAccessors(Writer& o, const Record& record, const std::string& path) {
    const Layout& layout = record.Members();
    for (size_t i = 0; i < layout.entries.size(); ++i) {
        if (!record.Present(i)) continue;
        const Member& m = *layout.entries[i].member;
        const std::string here = path + "/" + m.name;
        // Numbers, text and arrays carry nil as a mark, so it is tested before their value is
        // written.
        if (record.IsNil(i)) {
            o.Nil(Q(m.name));
            continue;
        }
        if (auto e = WriteValue(o, m, record.Get(i), Q(m.name), here)) return e;
    }
    return std::nullopt;
}

std::optional<SoapError> WriteStruct(Writer& o, const Record& record, const QString& name, const std::string& path) {
    o.w.writeStartElement(name);
    // The type comes from the record itself, not from the member that holds it, so a record of an
    // extending type announces what it really is.
    o.Type(o.TypeName(record.Type().ns, record.Type().name));
    if (auto e = WriteAccessors(o, record, path)) return e;
    o.w.writeEndElement();
    return std::nullopt;
}

// ---- reading ----

// A parsed element: multi-ref accessors point anywhere in the body, so the
// reply is read whole into a tree first. A node keeps only what the reader
// asks of an element, its names shared with every element of the same
// name, so that the tree costs a small multiple of the reply it holds.
struct Node {
    const QString* ns = nullptr;     // both from the reply's name pool
    const QString* name = nullptr;
    QString text;
    // xsi:type, its prefix resolved where the element stands; both empty
    // when there is none (also from the pool).
    const QString* typeNs = nullptr;
    const QString* typeLocal = nullptr;
    // The attributes few elements carry.
    struct Rare {
        QString arrayType;                   // SOAP-ENC:arrayType
        std::optional<QString> href, id;     // unqualified
    };
    std::unique_ptr<Rare> rare;
    bool nil = false;
    std::vector<std::unique_ptr<Node>> children;

    const QString& Ns() const { return *ns; }
    const QString& Name() const { return *name; }
    bool Nil() const { return nil; }
    bool HasHref() const { return rare && rare->href; }
    QString Href() const { return HasHref() ? *rare->href : QString(); }
    QString ArrayType() const { return rare ? rare->arrayType : QString(); }
    std::pair<QString, QString> XsiType() const { return {*typeNs, *typeLocal}; }
};

// One copy of each distinct name, namespace and type name of a reply.
class NamePool {
public:
    const QString* operator()(QStringView text) {
        // The lookup takes a view, so a known name costs no new string. Elements of a set keep
        // their address as it grows, which is what allows nodes to hold pointers to them.
        auto it = names_.find(text);
        if (it == names_.end()) it = names_.insert(text.toString()).first;
        return &*it;
    }

private:
    struct Less {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a.compare(b) < 0; }
    };
    std::set<QString, Less> names_;
};

// Two older schema namespaces are accepted beside the current one, as is the encoding namespace,
// which has its own versions of the simple types.
bool IsSchemaNs(const QString& ns) {
    return ns == QLatin1String(kXsdNs) || ns == QLatin1String("http://www.w3.org/1999/XMLSchema") ||
           ns == QLatin1String("http://www.w3.org/2000/10/XMLSchema") || ns == QLatin1String(kEncodingNs);
}

struct Tree {
    NamePool names;                  // outlives the nodes that point into it
    std::unique_ptr<Node> root;
};

// The prefixes declared on the open elements, innermost last.
class Scopes {
public:
    void Open(const QXmlStreamNamespaceDeclarations& declarations) {
        // The mark is the number of declarations before this element. With 3 in force and 2 added,
        // the mark is 3 and Close cuts the list from 5 back to 3.
        marks_.push_back(declared_.size());
        for (const auto& d : declarations) declared_.emplace_back(d.prefix().toString(), d.namespaceUri().toString());
    }
    void Close() {
        declared_.resize(marks_.back());
        marks_.pop_back();
    }
    // The namespace of `prefix` ("" the default one) where the innermost element stands.
    QStringView Resolve(QStringView prefix) const {
        // Searched from the end, so that an inner declaration of a prefix hides an outer one.
        for (auto it = declared_.rbegin(); it != declared_.rend(); ++it)
            if (it->first == prefix) return it->second;
        return QStringView();
    }

private:
    std::vector<std::pair<QString, QString>> declared_;
    std::vector<size_t> marks_;
};

std::unique_ptr<Tree> ParseTree(const std::string& xml, const Limits& limits, SoapError& error) {
    // fromRawData does not copy, so xml must stay alive and unchanged while the reader runs; the
    // nodes hold strings of their own.
    QXmlStreamReader r(QByteArray::fromRawData(xml.data(), qsizetype(xml.size())));
    auto tree = std::make_unique<Tree>();
    const QString* none = tree->names(QStringView());
    // The path from the root to the current element. Parents own their children through
    // unique_ptr, so these pointers hold when a children vector grows.
    std::vector<Node*> open;
    Scopes scopes;
    int64_t elements = 0;
    while (!r.atEnd()) {
        auto t = r.readNext();
        // SOAP 1.1 forbids a document type declaration, and refusing it also keeps out the
        // entities it could define.
        if (t == QXmlStreamReader::DTD) {
            error = ContractError("Envelope", "DOCTYPE recusado");
            return nullptr;
        }
        if (t == QXmlStreamReader::StartElement) {
            // With a limit of 3, a fourth nested element is refused. This also bounds the
            // recursion of CollectIds and of the tree's destruction.
            if (int(open.size()) >= limits.maxDepth) {
                error = TooDeepError("Envelope", limits.maxDepth);
                return nullptr;
            }
            if (open.empty() && tree->root) break;
            // Stops the tree from growing without bound: a maxAccessors of 1000 lets 2000 elements
            // in and refuses the next.
            if (++elements > 2 * limits.maxAccessors) {
                error = ContractError("Envelope", "mais de " + std::to_string(2 * limits.maxAccessors) + " elementos");
                return nullptr;
            }
            // Must come before the attributes, because an xsi:type may use a prefix declared on
            // its own element.
            scopes.Open(r.namespaceDeclarations());
            auto node = std::make_unique<Node>();
            node->ns = tree->names(r.namespaceUri());
            node->name = tree->names(r.name());
            node->typeNs = node->typeLocal = none;
            for (const auto& a : r.attributes()) {
                auto rare = [&]() -> Node::Rare& {
                    if (!node->rare) node->rare = std::make_unique<Node::Rare>();
                    return *node->rare;
                };
                if (a.namespaceUri().isEmpty()) {
                    if (a.name() == QLatin1String("href")) rare().href = a.value().toString();
                    else if (a.name() == QLatin1String("id")) rare().id = a.value().toString();
                } else if (a.namespaceUri() == QLatin1String(kXsiNs)) {
                    if (a.name() == QLatin1String("nil"))
                        node->nil = a.value() == QLatin1String("true") || a.value() == QLatin1String("1");
                    else if (a.name() == QLatin1String("type") && !a.value().isEmpty()) {
                        QStringView type = a.value();
                        // For ns1:Carga the colon is at 3, giving prefix ns1 and local name Carga.
                        // Without a colon the default namespace applies.
                        const qsizetype colon = type.indexOf(QLatin1Char(':'));
                        node->typeNs = tree->names(scopes.Resolve(colon < 0 ? QStringView() : type.left(colon)));
                        node->typeLocal = tree->names(colon < 0 ? type : type.mid(colon + 1));
                    }
                } else if (a.namespaceUri() == QLatin1String(kEncodingNs) && a.name() == QLatin1String("arrayType")) {
                    rare().arrayType = a.value().toString();
                }
            }
            Node* raw = node.get();
            if (open.empty()) {
                tree->root = std::move(node);
            } else {
                // Blanks between children are layout, not a value.
                if (open.back()->children.empty() && IsXmlBlank(open.back()->text))
                    open.back()->text.clear();
                open.back()->children.push_back(std::move(node));
            }
            open.push_back(raw);
        } else if (t == QXmlStreamReader::Characters && !open.empty()) {
            Node* n = open.back();
            // Blanks after a child are skipped as well, while other text is kept beside the
            // children so that Struct and Array can refuse it.
            if (!n->children.empty() && IsXmlBlank(r.text())) continue;
            // One value can arrive in several pieces, so they are joined.
            n->text += r.text();
        } else if (t == QXmlStreamReader::EndElement && !open.empty()) {
            // A nil element is empty: what it holds is a reply outside the contract, not a
            // value to drop unread.
            if (open.back()->nil && (!open.back()->children.empty() || !IsXmlBlank(open.back()->text))) {
                std::string path;
                for (const Node* n : open) path += (path.empty() ? "" : "/") + PeerText(n->Name(), 64);
                error = ContractError(path, "elemento nulo (xsi:nil) com conteúdo");
                return nullptr;
            }
            open.pop_back();
            scopes.Close();
        }
    }
    if (r.hasError() || !tree->root) {
        error = ContractError("Envelope",
                              "XML malformado" + (r.hasError() ? ": " + PeerText(r.errorString(), 200) : std::string()));
        return nullptr;
    }
    return tree;
}

// Fills records from the tree. It holds references to the limits and the error, and ids points
// into the tree, so it must not outlive the parse.
struct Reader {
    const Limits& limits;
    SoapError& error;
    std::map<QString, const Node*> ids;
    int64_t budget = limits.maxAccessors;

    // The node an accessor stands for: itself, or the body entry its href names.
    const Node* Follow(const Node* n, const std::string& path) {
        // Two elements that refer to each other would loop for ever, so the chain ends after 16
        // hops. The href #id1 looks up id1; one without the leading # is refused.
        for (int hops = 0; n->HasHref(); ++hops) {
            QString href = n->Href();
            if (hops >= 16 || !href.startsWith(QLatin1Char('#'))) {
                error = ContractError(path, "referência inválida " + QuotedPeerText(href));
                return nullptr;
            }
            auto it = ids.find(href.mid(1));
            if (it == ids.end()) {
                error = ContractError(path, "referência sem destino " + QuotedPeerText(href));
                return nullptr;
            }
            n = it->second;
        }
        return n;
    }

    bool Spend(const std::string& path) {
        // The budget counts visits, not elements, because references can reach one element many
        // times. Ten references to an element with ten references of its own make 110 visits out
        // of 20 written ones. A budget of 3 allows three visits and refuses the fourth.
        if (--budget >= 0) return true;
        error = ContractError(path, "referências demais");
        return false;
    }

    bool Simple(const Node* n, const Member& m, const std::string& path, Value& out) {
        if (!n->children.empty()) {
            error = ContractError(path, "esperava um valor simples");
            return false;
        }
        auto [ns, local] = n->XsiType();
        // A missing xsi:type is accepted, and the member's kind decides. An enum is matched by its
        // local name alone; other kinds need a schema namespace too.
        if (!local.isEmpty()) {
            bool ok = m.kind == Kind::Enum ? local == Q(m.enumeration->name)
                                           : IsSchemaNs(ns) && (local == QLatin1String(XsdOf(m.kind)) ||
                                                                (m.kind == Kind::Bytes && local == QLatin1String("base64")));
            if (!ok) {
                error = ContractError(path, "xsi:type " + QuotedPeerText(local) + " onde se esperava " +
                                           (m.kind == Kind::Enum ? m.enumeration->name : std::string(XsdOf(m.kind))));
                return false;
            }
        }
        return ParseSimpleText(n->text, m, path, error, out);
    }

    bool AnyValue(const Node* n, const std::string& path, int depth, Variant& out) {
        // An accessor is resolved before its nil mark, type or content is looked at, because those
        // stand on the element it refers to.
        if (!(n = Follow(n, path)) || !Spend(path)) return false;
        // Follow limits one chain of hrefs, not a loop through children: an element whose item
        // refers back to it is stopped by this depth or by the budget.
        if (depth > limits.maxDepth) {
            error = TooDeepError(path, limits.maxDepth);
            return false;
        }
        if (n->Nil()) {
            out = Variant();
            return true;
        }
        auto [ns, local] = n->XsiType();
        // A list is recognised by the Array type, by an arrayType, or by children without a type.
        // Children under some other type name fall through to the error below.
        bool array = (ns == QLatin1String(kEncodingNs) && local == QLatin1String("Array")) ||
                     !n->ArrayType().isEmpty() || (local.isEmpty() && !n->children.empty());
        if (array) {
            Variant::Items items;
            if (!CheckCount(n, path)) return false;
            for (size_t k = 0; k < n->children.size(); ++k) {
                Variant item;
                if (!AnyValue(n->children[k].get(), path + "/item[" + std::to_string(k + 1) + "]", depth + 1, item))
                    return false;
                items.push_back(std::move(item));
            }
            out = Variant::Of(std::move(items));
            return true;
        }
        if (!n->children.empty()) {
            error = ContractError(path, "valor de tipo desconhecido " + QuotedPeerText(local));
            return false;
        }
        // Text without a type is kept as a string, not guessed at: 12 stays the text 12.
        if (local.isEmpty()) {
            out = Variant::Of(n->text.toStdString());
            return true;
        }
        std::optional<Variant> v;
        if (IsSchemaNs(ns)) v = Variant::FromLexical(local.toStdString(), n->text.toStdString());
        if (!v) {
            error = ContractError(path,
                                  "valor inválido para o tipo " + QuotedPeerText(local) + ": " + QuotedPeerText(n->text));
            return false;
        }
        out = std::move(*v);
        return true;
    }

    // An array's arrayType, where given, tells how many items it holds.
    bool CheckCount(const Node* n, const std::string& path) {
        QString at = n->ArrayType();
        if (at.isEmpty()) return true;
        // The last bracket holds the count, as the type before it may have brackets of its own. In
        // xsd:string[3] it is at 10 of 13 characters, so one character is taken from 11, and 3
        // must equal the number of children.
        qsizetype open = at.lastIndexOf(QLatin1Char('['));
        bool ok = false;
        qsizetype count = -1;
        if (open > 0 && at.endsWith(QLatin1Char(']'))) {
            QString inside = at.mid(open + 1, at.size() - open - 2);
            // Empty brackets leave the size open and accept what came. Text that is no single
            // number, such as 2,3, leaves ok false and is refused.
            count = inside.isEmpty() ? qsizetype(n->children.size()) : inside.toLongLong(&ok);
            if (inside.isEmpty()) ok = true;
        }
        if (!ok || count != qsizetype(n->children.size())) {
            error = ContractError(path, "arrayType " + QuotedPeerText(at) + " com " +
                                            std::to_string(n->children.size()) + " itens");
            return false;
        }
        return true;
    }

    // Expects n already followed, which Into and Array do, and returns null with error set on
    // failure. Members the element lacks keep the state of a new Record; a missing member is not
    // an error.
    RecordPtr Struct(const Node* n, const RecordType& type, const std::string& path, int depth) {
        if (depth > limits.maxDepth) {
            error = TooDeepError(path, limits.maxDepth);
            return nullptr;
        }
        // A struct of the member's type, or of a type registered as extending it.
        if (auto [ns, local] = n->XsiType(); !local.isEmpty() && !(ns == Q(type.ns) && local == Q(type.name))) {
            // One name may be registered for several types, and a single one that extends the
            // expected type is enough.
            bool extends = false;
            if (!IsSchemaNs(ns))
                for (const RecordType* t : TypeRegistry::Global().FindClasses(ns.toStdString(), local.toStdString()))
                    extends = extends || Extends(*t, type);
            if (!extends) {
                error = ContractError(path, "xsi:type " + QuotedPeerText(local) + " onde se esperava " + type.name);
                return nullptr;
            }
        }
        if (!IsXmlBlank(n->text)) {
            error = ContractError(path,
                                  "texto onde se esperava um registro: " + QuotedPeerText(QStringView(n->text).trimmed()));
            return nullptr;
        }
        // Built as the expected type even when the reply names an extending one, whose added
        // members then fall under the unknown names skipped below.
        auto record = std::make_unique<Record>(type);
        const Layout& layout = record->Members();
        // A second element for the same slot is refused instead of overwriting the first.
        std::vector<bool> seen(layout.entries.size(), false);
        for (const auto& child : n->children) {
            int i = layout.Find(child->Name().toStdString());
            if (i < 0) continue;   // names no member
            const std::string here = path + "/" + layout.entries[size_t(i)].member->name;
            if (seen[size_t(i)]) {
                error = ContractError(here, "elemento repetido");
                return nullptr;
            }
            seen[size_t(i)] = true;
            if (!Into(*record, size_t(i), child.get(), here, depth)) return nullptr;
        }
        return record;
    }

    // One accessor into slot `i` of `record`.
    bool Into(Record& record, size_t i, const Node* n, const std::string& path, int depth) {
        if (!(n = Follow(n, path)) || !Spend(path)) return false;
        const Member& m = *record.Members().entries[i].member;
        if (n->Nil()) {
            if (!m.Nillable()) {
                error = ContractError(path, "nil onde o valor é obrigatório");
                return false;
            }
            // "No object" is already nil for objects and anyType values;
            // a number, text or array keeps the mark.
            if (m.kind == Kind::Decimal || m.kind == Kind::DateTime || m.kind == Kind::Record)
                record.Set(i, ZeroValue(m.kind));
            else if (m.kind == Kind::AnyType)
                record.Set(i, Variant());
            else
                record.SetNil(i);
            return true;
        }
        Value v;
        if (m.kind == Kind::Record) {
            // The depth grows with the nesting of records, not of the XML, so records that refer
            // back to one another come to an end.
            RecordPtr child = Struct(n, *m.record, path, depth + 1);
            if (!child) return false;
            v = std::move(child);
        } else if (m.kind == Kind::AnyType) {
            Variant any;
            if (!AnyValue(n, path, depth + 1, any)) return false;
            v = std::move(any);
        } else if (IsArrayKind(m.kind)) {
            if (!Array(n, m, path, depth, v)) return false;
        } else if (m.kind == Kind::XmlDocument) {
            error = ContractError(path, "documento XML numa resposta rpc/encoded");
            return false;
        } else if (!Simple(n, m, path, v)) {
            return false;
        }
        record.Set(i, std::move(v));
        return true;
    }

    bool Array(const Node* n, const Member& m, const std::string& path, int depth, Value& out) {
        // Gives out the vector that matches the kind first; the std::get calls below would throw
        // on another alternative.
        out = ZeroValue(m.kind);
        // A SOAP-encoded array, or an array type of the peer's own (never a
        // simple type, nor a struct).
        if (auto [ns, local] = n->XsiType(); !local.isEmpty()) {
            // A type name the registry does not know is let through as the peer's own array type.
            // Schema types and registered types are refused, because they name something other
            // than a list.
            const bool encodedArray = ns == QLatin1String(kEncodingNs) && local == QLatin1String("Array");
            if (!encodedArray && (IsSchemaNs(ns) || TypeRegistry::Global().FindClass(ns.toStdString(), local.toStdString()) ||
                                  (m.record && ns == Q(m.record->ns) && local == Q(m.record->name)))) {
                error = ContractError(path, "xsi:type " + QuotedPeerText(local) + " onde se esperava uma lista");
                return false;
            }
        }
        if (!IsXmlBlank(n->text)) {
            error = ContractError(path,
                                  "texto onde se esperava uma lista: " + QuotedPeerText(QStringView(n->text).trimmed()));
            return false;
        }
        if (!CheckCount(n, path)) return false;
        // Space is set aside for the children that are there, after their count has been checked
        // against arrayType. The requires test lets the lambda compile for alternatives without
        // reserve.
        std::visit([&](auto& x) {
            if constexpr (requires { x.reserve(size_t()); }) x.reserve(n->children.size());
        }, out);
        for (size_t k = 0; k < n->children.size(); ++k) {
            const std::string here = path + "/item[" + std::to_string(k + 1) + "]";
            const Node* item = Follow(n->children[k].get(), here);
            // For an anyType item, AnyValue spends again, so such an item costs two.
            if (!item || !Spend(here)) return false;
            switch (m.kind) {
            case Kind::RecordArray: {
                RecordPtr rec;
                // A nil item becomes a null pointer and keeps its position, as WriteValue wrote
                // it.
                if (!item->Nil() && !(rec = Struct(item, *m.record, here, depth + 1))) return false;
                std::get<std::vector<RecordPtr>>(out).push_back(std::move(rec));
                break;
            }
            case Kind::AnyTypeArray: {
                Variant v;
                if (!AnyValue(item, here, depth + 1, v)) return false;
                std::get<std::vector<Variant>>(out).push_back(std::move(v));
                break;
            }
            default: {
                // The vectors of text and numbers have no way to mark an item as missing.
                if (item->Nil()) {
                    error = ContractError(here, "item nulo numa lista de valores simples");
                    return false;
                }
                // Simple reads by member, so one is made up for the item. Enum values come back as
                // int32_t indexes and share the vector type of an int list.
                Member one{m.itemName, m.kind == Kind::StringArray ? Kind::String
                                       : m.kind == Kind::IntArray  ? Kind::Int
                                                                   : Kind::Enum,
                           0, nullptr, m.enumeration, "", ""};
                Value v;
                if (!Simple(item, one, here, v)) return false;
                if (m.kind == Kind::StringArray) std::get<std::vector<std::string>>(out).push_back(std::get<std::string>(v));
                else std::get<std::vector<int32_t>>(out).push_back(std::get<int32_t>(v));
            }
            }
        }
        return true;
    }
};

void CollectIds(const Node& n, std::map<QString, const Node*>& ids) {
    // emplace keeps the first element when an id is repeated.
    if (n.rare && n.rare->id) ids.emplace(*n.rare->id, &n);
    for (const auto& c : n.children) CollectIds(*c, ids);
}

} // namespace

std::optional<SoapError> BuildRpcMessage(const Record& message, std::string& xml, const WriteOptions& options) {
    // Tests whether the name is known at all, not whether it is Latin-1: utf-8 gives a false
    // inside the optional and passes.
    if (!IsLatin1Encoding(options.encoding)) return UnsupportedEncodingError(options.encoding);
    // Written as Unicode text first; the bytes of the chosen encoding are made by EncodeDocument
    // at the end.
    QString text;
    QXmlStreamWriter w(&text);
    Writer o{w, {}};
    // Namespaces written before the first element are declared on the Envelope. They are needed
    // there because xsi:type values such as xsd:int use the prefix inside text, where the writer
    // does not add a declaration.
    w.writeNamespace(QLatin1String(kEnvelopeNs), QStringLiteral("SOAP-ENV"));
    w.writeNamespace(QLatin1String(kXsdNs), QStringLiteral("xsd"));
    w.writeNamespace(QLatin1String(kXsiNs), QStringLiteral("xsi"));
    w.writeNamespace(QLatin1String(kEncodingNs), QStringLiteral("SOAP-ENC"));
    w.writeStartElement(QLatin1String(kEnvelopeNs), QStringLiteral("Envelope"));
    w.writeStartElement(QLatin1String(kEnvelopeNs), QStringLiteral("Body"));
    w.writeAttribute(QLatin1String(kEnvelopeNs), QStringLiteral("encodingStyle"), QLatin1String(kEncodingNs));
    // The operation's namespace declared on its own element, not on the body.
    const QString prefix = o.Prefix(message.Type().ns);
    // This is the first prefix asked for, so it is NS1. Types in the same namespace reuse it.
    w.writeStartElement(prefix + QLatin1Char(':') + Q(message.Type().name));
    w.writeNamespace(Q(message.Type().ns), prefix);
    // On an error the half-written text is dropped and xml is left as it was.
    if (auto e = WriteAccessors(o, message, message.Type().name)) return e;
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    return EncodeDocument(text, options.encoding, xml);
}

RecordPtr ParseRpcResponse(const std::string& xml, const RecordType& responseType, const Limits& limits,
                           SoapError& error) {
    error = {};
    if (int64_t(xml.size()) > limits.maxBytes) {
        error = TooLargeError(limits.maxBytes);
        return nullptr;
    }
    std::unique_ptr<Tree> tree = ParseTree(xml, limits, error);
    if (!tree) return nullptr;
    const Node* root = tree->root.get();
    const QLatin1String env(kEnvelopeNs);
    if (root->Ns() != env || root->Name() != QLatin1String("Envelope")) {
        error = ContractError("Envelope", "não é um envelope SOAP 1.1");
        return nullptr;
    }
    const Node* body = nullptr;
    for (const auto& c : root->children)
        if (c->Ns() == env && c->Name() == QLatin1String("Body")) body = c.get();
    if (!body || body->children.empty()) {
        error = ContractError("Envelope/Body", "corpo vazio");
        return nullptr;
    }
    // The first entry of the body is the reply, whatever its name; later ones can be targets of
    // references.
    const Node* reply = body->children.front().get();
    if (reply->Ns() == env && reply->Name() == QLatin1String("Fault")) {
        QString code, text;
        // Matched by local name, so qualified and unqualified fault members both count.
        for (const auto& c : reply->children) {
            if (c->Name() == QLatin1String("faultcode")) code = c->text;
            else if (c->Name() == QLatin1String("faultstring")) text = c->text;
        }
        error = FaultError(code, text);
        return nullptr;
    }
    Reader reader{limits, error, {}};
    // Ids are gathered from the body, so a reference to an element outside it finds no target.
    CollectIds(*body, reader.ids);
    const std::string path = "Envelope/Body/" + PeerText(reply->Name(), 64);
    auto record = std::make_unique<Record>(responseType);
    const Layout& layout = record->Members();
    // Extra accessors at the end are ignored: with three members, a reply of four is read and one
    // of two is refused.
    if (reply->children.size() < layout.entries.size()) {
        error = ContractError(path, "esperava " + std::to_string(layout.entries.size()) + " acessores, vieram " +
                                   std::to_string(reply->children.size()));
        return nullptr;
    }
    // By position: the names of the accessors carry no meaning.
    for (size_t i = 0; i < layout.entries.size(); ++i)
        if (!reader.Into(*record, i, reply->children[i].get(), path + "/" + layout.entries[i].member->name, 4))
            return nullptr;
    return record;
}

} // namespace qk::soap
