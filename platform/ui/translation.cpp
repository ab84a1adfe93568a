#include "platform/ui/translation.h"

#include <QAction>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "platform/core/cp1252.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text_lines.h"

namespace qk::ui {

TsiLangDispatcher::TsiLangDispatcher() = default;

TsiLangDispatcher::~TsiLangDispatcher() {
    // Letting go unbinds, which changes the list: walk a copy of it.
    const std::vector<TsiLang*> componentes = components_;
    for (TsiLang* c : componentes) c->SetDispatcher(nullptr);
}

void TsiLangDispatcher::SetActiveLanguage(int language) {
    active_ = language;
    for (TsiLang* c : std::vector<TsiLang*>(components_)) c->Apply(language);
}

void TsiLangDispatcher::Bind(TsiLang* component) {
    if (std::find(components_.begin(), components_.end(), component) == components_.end())
        components_.push_back(component);
}

void TsiLangDispatcher::Unbind(TsiLang* component) {
    components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
}

TsiLang::TsiLang(QWidget* form) : form_(form) {}

TsiLang::~TsiLang() {
    if (dispatcher_) dispatcher_->Unbind(this);
}

void TsiLang::SetDispatcher(TsiLangDispatcher* dispatcher) {
    if (dispatcher_ == dispatcher) return;
    if (dispatcher_) dispatcher_->Unbind(this);
    dispatcher_ = dispatcher;
    if (dispatcher_) {
        dispatcher_->Bind(this);
        Apply(dispatcher_->ActiveLanguage());
    }
}

void TsiLang::Add(const std::string& property, std::vector<std::string> textsByLanguage) {
    texts_[property] = std::move(textsByLanguage);
}

std::string TsiLang::Text(const std::string& property, int language) const {
    auto it = texts_.find(property);
    if (it == texts_.end() || language < 1 || size_t(language) > it->second.size()) return {};
    return it->second[size_t(language - 1)];
}

void TsiLang::Apply(int language) {
    active_ = language;
    if (!form_) return;
    for (const auto& [property, texts] : texts_) {
        if (language < 1 || size_t(language) > texts.size() || texts[size_t(language - 1)].empty()) continue;
        const QString text = QString::fromStdString(texts[size_t(language - 1)]);
        const auto dot = property.rfind('.');
        const std::string name = dot == std::string::npos ? std::string() : property.substr(0, dot);
        const std::string what = dot == std::string::npos ? property : property.substr(dot + 1);
        QObject* target = name.empty() ? static_cast<QObject*>(form_.data())
                                       : form_->findChild<QObject*>(QString::fromStdString(name));
        if (!target) continue;
        if (auto* w = qobject_cast<QWidget*>(target)) {
            if (what == "Caption") {
                if (w == form_.data())
                    w->setWindowTitle(text);
                else
                    w->setProperty("text", text);
            } else if (what == "Hint") {
                w->setToolTip(text);
            }
        } else if (auto* a = qobject_cast<QAction*>(target)) {
            if (what == "Caption") a->setText(text);
            if (what == "Hint") a->setToolTip(text);
        }
    }
}

void TcxLocalizer::LoadFromFile(const std::string& path) {
    const std::string text = qk::DecodeTextFile(qk::ReadFileBytes(path));
    languageNames_.clear();
    sections_.clear();
    for (const std::string& raw : qk::SplitLines(text)) {
        const std::string line = qk::Trim(raw);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            languageNames_.push_back(line.substr(1, line.size() - 2));
            sections_.emplace_back();
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos || sections_.empty()) continue;
        sections_.back()[qk::Trim(line.substr(0, eq))] = line.substr(eq + 1);
    }
    SetLanguageIndex(index_);
}

void TcxLocalizer::SetLanguageIndex(int index) {
    const int last = int(languageNames_.size()) - 1;
    index_ = std::max(0, std::min(index, last));
}

std::string TcxLocalizer::Translate(const std::string& name, const std::string& builtIn) const {
    if (!active_ || sections_.empty()) return builtIn;
    const auto& section = sections_[size_t(index_)];
    auto it = section.find(name);
    return it == section.end() ? builtIn : it->second;
}

std::string QtCatalogue(int language) {
    switch (language) {
    case 2: return "qtbase_es";
    case 3: return "qtbase_en";
    default: return "qtbase_pt_BR";
    }
}

bool InstallQtTranslations(int language) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // One translator for the whole process, found by name: each library keeps
    // its own globals, and a library may be unloaded while its translator
    // stays installed (the application owns it). The name is copied to the
    // heap: a literal's text lives in the library that made it and goes away
    // when that library is unloaded, while the translator keeps its name.
    const QString kNome = QString::fromLatin1("qk_qt_translations");
    auto novo = std::make_unique<QTranslator>();
    if (!novo->load(QString::fromStdString(QtCatalogue(language)),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    delete app->findChild<QTranslator*>(kNome, Qt::FindDirectChildrenOnly);   // uninstalls itself
    novo->setObjectName(kNome);
    novo->setParent(app);
    QCoreApplication::installTranslator(novo.release());
    return true;
}

} // namespace qk::ui
