/*
 * Puts the texts of forms, of a language file and of Qt's own dialogs into a chosen language. A
 * dispatcher holds the active language number and passes it to its bound components; a component
 * first translates the captions it finds on its form, then sets the texts registered for named
 * properties, and repeats this when the form is shown. These numbers start at 1, while the
 * file-based localizer picks its section by an index from 0. The Qt part works on the whole
 * process: it replaces the installed translators and the default locale together.
 */
#include "platform/ui/translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/core/cp1252.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text_lines.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/db_grid.h"

namespace qk::ui {

TsiLangDispatcher::TsiLangDispatcher() = default;

TsiLangDispatcher::~TsiLangDispatcher() {
    // Letting go unbinds, which changes the list: walk a copy of it.
    const std::vector<TsiLang*> components = components_;
    // This also clears the component's own pointer, so that its destructor does not call a
    // dispatcher that is gone.
    for (TsiLang* c : components) c->SetDispatcher(nullptr);
}

void TsiLangDispatcher::SetActiveLanguage(int language) {
    active_ = language;
    // The loop walks a copy, so a component bound or unbound while texts are applied does not
    // upset the iteration.
    for (TsiLang* c : std::vector<TsiLang*>(components_)) c->Apply(language);
}

// A second bind of the same component is ignored, so a language change reaches it once. The list
// holds plain pointers and does not own the components.
void TsiLangDispatcher::Bind(TsiLang* component) {
    if (std::find(components_.begin(), components_.end(), component) == components_.end())
        components_.push_back(component);
}

void TsiLangDispatcher::Unbind(TsiLang* component) {
    components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
}

// Re-applies the active language each time the form is shown: controls made
// after their text was added get it then.
class TsiLang::ShowWatcher : public QObject {
public:
    // As a child of the form the watcher dies with it, and the filter needs no separate removal.
    ShowWatcher(TsiLang* owner, QWidget* form) : QObject(form), owner_(owner) { form->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Once the form's own show handlers have run too: the texts they set
        // while it opens are captions as well.
        if (event->type() == QEvent::Show && watched == parent() && owner_->Bound()) {
            owner_->Apply(owner_->active_);
            // The watcher is the context of the queued call: if it is deleted first, Qt drops the
            // call, and owner_ is not touched after the component is gone.
            QMetaObject::invokeMethod(
                this, [this] { if (owner_->Bound()) owner_->Apply(owner_->active_); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    TsiLang* owner_;
};

// A null form is accepted: there is then no watcher, and Apply just remembers the language.
TsiLang::TsiLang(QWidget* form) : form_(form) {
    if (form) watcher_ = new ShowWatcher(this, form);
}

TsiLang::~TsiLang() {
    if (dispatcher_) dispatcher_->Unbind(this);
    delete watcher_.data();
}

// Binding applies the dispatcher's language at once, so a form bound late catches up. Passing null
// unbinds and leaves the texts on the form as they are.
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
    // Replaces the texts given earlier for the same property. The first entry belongs to language
    // 1.
    std::vector<std::string>& texts = texts_[property] = std::move(textsByLanguage);
    if (Bound()) ApplyProperty(property, texts, active_);
}

void TsiLang::AddCaptions(const std::vector<CaptionRow>& rows) {
    for (const CaptionRow& row : rows) {
        // The size of the list stands for "no match yet". If a text of the new row is already
        // known, the new row takes over the place of the row it was found in.
        size_t index = captions_.size();
        for (const std::string& text : row)
            if (auto it = captionIndex_.find(text); !text.empty() && it != captionIndex_.end()) index = it->second;
        if (index == captions_.size()) captions_.push_back(row);
        else captions_[index] = row;   // a later row for the same caption replaces the earlier one
        // Each non-empty text leads to its row, whichever language it is in, so a form can go from
        // one language straight to another. With the row "Salvar", "Guardar", "Save", a button
        // showing "Guardar" becomes "Save" in language 3. Texts of a replaced row stay in the
        // index, so a control still showing one is found too.
        for (const std::string& text : row)
            if (!text.empty()) captionIndex_[text] = index;
    }
    if (Bound()) ApplyCaptions(active_);
}

std::string TsiLang::Text(const std::string& property, int language) const {
    auto it = texts_.find(property);
    if (it == texts_.end() || language < 1 || size_t(language) > it->second.size()) return {};
    return it->second[size_t(language - 1)];
}

// An empty result covers an unknown caption, a language out of range and a text left blank in the
// row; ApplyCaptions then leaves the control alone.
std::string TsiLang::CaptionText(const std::string& caption, int language) const {
    auto it = captionIndex_.find(caption);
    if (it == captionIndex_.end() || language < 1) return {};
    const CaptionRow& row = captions_[it->second];
    return size_t(language) > row.size() ? std::string() : row[size_t(language - 1)];
}

// The property texts come after the captions, so a text registered for one control wins over the
// general row for its caption. The language is stored even without a form.
void TsiLang::Apply(int language) {
    active_ = language;
    if (!form_) return;
    ApplyCaptions(language);
    for (const auto& [property, texts] : texts_) ApplyProperty(property, texts, language);
}

void TsiLang::ApplyProperty(const std::string& property, const std::vector<std::string>& texts, int language) {
    if (!form_ || language < 1 || size_t(language) > texts.size() || texts[size_t(language - 1)].empty()) return;
    const QString text = QString::fromStdString(texts[size_t(language - 1)]);
    // The split is at the last dot: "Panel1.Hint" means the hint of the child named Panel1, and
    // "Caption" alone means the form itself. A name that no child has is skipped without an error.
    const auto dot = property.rfind('.');
    const std::string name = dot == std::string::npos ? std::string() : property.substr(0, dot);
    const std::string what = dot == std::string::npos ? property : property.substr(dot + 1);
    QObject* target = name.empty() ? static_cast<QObject*>(form_.data())
                                   : form_->findChild<QObject*>(QString::fromStdString(name));
    if (!target) return;
    if (auto* w = qobject_cast<QWidget*>(target)) {
        // The form's caption is its window title. Other widgets are set through the Qt property
        // "text", which serves labels and buttons alike without a cast for each class.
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

// Works from the text a control shows now, not from a stored original, so a text set by code at
// run time is translated as well if it is in the table.
void TsiLang::ApplyCaptions(int language) {
    if (!form_ || captions_.empty()) return;
    // The text of a caption in the language, or a null string to leave it.
    auto translated = [&](const QString& current) -> QString {
        if (current.isEmpty()) return {};
        const std::string t = CaptionText(current.toStdString(), language);
        // A text already in the language counts as nothing to do, so applying the same language
        // twice does not call the setters again.
        if (t.empty() || t == current.toStdString()) return {};
        return QString::fromStdString(t);
    };
    auto set = [&](const QString& current, const std::function<void(const QString&)>& setter) {
        const QString t = translated(current);
        if (!t.isNull()) setter(t);
    };
    QWidget* form = form_.data();
    set(form->windowTitle(), [form](const QString& t) { form->setWindowTitle(t); });
    // The form is in the list for its tooltip; its title has been handled above, and the loop goes
    // on to the next widget after that.
    std::vector<QWidget*> widgets{form};
    for (QWidget* w : form->findChildren<QWidget*>()) widgets.push_back(w);
    for (QWidget* w : widgets) {
        // Data-aware labels show data, not captions.
        if (qobject_cast<TDBText*>(w)) continue;
        set(w->toolTip(), [w](const QString& t) { w->setToolTip(t); });
        if (w == form) continue;
        if (auto* l = qobject_cast<QLabel*>(w))
            set(l->text(), [l](const QString& t) { l->setText(t); });
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            set(b->text(), [b](const QString& t) { b->setText(t); });
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            set(g->title(), [g](const QString& t) { g->setTitle(t); });
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                set(tabs->tabText(i), [tabs, i](const QString& t) { tabs->setTabText(i, t); });
        if (auto* grid = qobject_cast<TDBGrid*>(w)) {
            // The grid is told once after the last column, and not at all when no title changed.
            bool changed = false;
            for (int i = 0; i < grid->ColumnCount(); ++i) {
                TColumn& c = grid->Columns(i);
                set(QString::fromStdString(c.Title), [&](const QString& t) {
                    c.Title = t.toStdString();
                    changed = true;
                });
            }
            if (changed) grid->ColumnsChanged();
        }
    }
    // Actions are not widgets, so the walk above does not meet them.
    for (QAction* a : form->findChildren<QAction*>()) {
        set(a->text(), [a](const QString& t) { a->setText(t); });
        set(a->toolTip(), [a](const QString& t) { a->setToolTip(t); });
    }
}

// A line "[Name]" opens a language, and the "key=text" lines below it belong to that language.
// Blank lines, lines starting with ";", lines without "=" and entries before the first section are
// skipped. The file is read before the old tables are cleared, so an error while reading leaves
// them as they were.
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
        // The first "=" separates, so a text may contain more of them. The key is trimmed, but
        // spaces right after the "=" stay in the text: "sOk= Sim" gives " Sim". A key repeated in
        // a section keeps its last text.
        sections_.back()[qk::Trim(line.substr(0, eq))] = line.substr(eq + 1);
    }
    // The new file may have fewer languages, so the old index is brought into range again.
    SetLanguageIndex(index_);
}

void TcxLocalizer::SetLanguageIndex(int index) {
    const int last = int(languageNames_.size()) - 1;
    // With 3 languages, index 5 becomes 2 and -1 becomes 0. With none, last is -1 and the result
    // is still 0, which is why Translate checks for empty sections before it uses the index.
    index_ = std::max(0, std::min(index, last));
}

// A name missing from the chosen section falls back to the built-in text, not to another language
// of the file.
std::string TcxLocalizer::Translate(const std::string& name, const std::string& builtIn) const {
    if (!active_ || sections_.empty()) return builtIn;
    const auto& section = sections_[size_t(index_)];
    auto it = section.find(name);
    return it == section.end() ? builtIn : it->second;
}

// Language 1 and numbers not listed give Brazilian Portuguese. QtCatalogue follows the same
// numbering, so the two must change together.
QLocale QtLocale(int language) {
    switch (language) {
    case 2: return QLocale(QLocale::Spanish, QLocale::Spain);
    case 3: return QLocale(QLocale::English, QLocale::UnitedStates);
    default: return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

namespace {

// The texts of Qt's file dialogs that Qt's own catalogues (6.4) do not have:
// the file type column's words for a folder, a drive, a link and an unknown
// entry. English is Qt's own text.
class QtMissingTexts : public QTranslator {
public:
    explicit QtMissingTexts(int language) : language_(language) {}
    bool isEmpty() const override { return language_ != 1 && language_ != 2; }
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1) const override {
        (void)disambiguation;
        (void)n;
        // A null string tells Qt that this translator has no answer, and Qt goes on to the next
        // one. Other contexts are therefore left to the catalogue.
        if (!context || !source || std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
        struct Text {
            const char* source;
            const char* portuguese;
            const char* spanish;
        };
        static const Text texts[] = {
            {"Folder", "Pasta", "Carpeta"},          {"File Folder", "Pasta de arquivos", "Carpeta de archivos"},
            {"Drive", "Unidade", "Unidad"},          {"Shortcut", "Atalho", "Acceso directo"},
            {"Alias", "Atalho", "Alias"},            {"Unknown", "Desconhecido", "Desconocido"},
        };
        if (language_ != 1 && language_ != 2) return {};   // English: Qt's own text
        for (const Text& t : texts)
            if (std::strcmp(source, t.source) == 0) return QString::fromUtf8(language_ == 2 ? t.spanish : t.portuguese);
        return {};
    }

private:
    int language_;
};

// The missing texts' translator runs code of the module that made it: it goes
// when that module does (a library unloaded), never outliving its code.
struct ModuleTranslator {
    // The application may delete the translator first, as its parent, or a later install may
    // replace it. The QPointer is then null, and the delete below does nothing.
    QPointer<QTranslator> translator;
    ~ModuleTranslator() { delete translator.data(); }
};
ModuleTranslator moduleTranslator;

} // namespace

// The name has no extension; QTranslator::load adds ".qm" when it looks for the file.
std::string QtCatalogue(int language) {
    switch (language) {
    case 2: return "qtbase_es";
    case 3: return "qtbase_en";
    default: return "qtbase_pt_BR";
    }
}

// Returns false, with the previous language still installed, when there is no application or the
// catalogue does not load.
bool InstallQtTranslations(int language) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // One translator for the whole process, found by name: each library keeps
    // its own globals, and a library may be unloaded while its translator
    // stays installed (the application owns it). The name is copied to the
    // heap: a literal's text lives in the library that made it and goes away
    // when that library is unloaded, while the translator keeps its name.
    const QString kName = QString::fromLatin1("qk_qt_translations");
    // The new catalogue is loaded before the old translator is removed, so a failed load changes
    // nothing; the unique_ptr then frees the unused object.
    auto fresh = std::make_unique<QTranslator>();
    if (!fresh->load(QString::fromStdString(QtCatalogue(language)),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    delete app->findChild<QTranslator*>(kName, Qt::FindDirectChildrenOnly);   // uninstalls itself
    fresh->setObjectName(kName);
    fresh->setParent(app);
    // The application is already the parent and owns the translator from here on, so the
    // unique_ptr gives it up.
    QCoreApplication::installTranslator(fresh.release());
    // The missing texts, installed after the catalogue so that they are asked first.
    const QString kMissing = QString::fromLatin1("qk_qt_missing_texts");
    delete app->findChild<QTranslator*>(kMissing, Qt::FindDirectChildrenOnly);
    // Numbers other than 2 and 3 become 1, in line with the default case of QtLocale and
    // QtCatalogue.
    auto* missing = new QtMissingTexts(language == 2 || language == 3 ? language : 1);
    missing->setObjectName(kMissing);
    missing->setParent(app);
    QCoreApplication::installTranslator(missing);
    // Remembers the translator whose code is in this module, so that it is removed on unload. The
    // catalogue's translator is a plain QTranslator and can stay.
    moduleTranslator.translator = missing;
    // Reached only after the catalogue is in place, so the default locale, which QLocale objects
    // made without arguments take up, changes together with the texts.
    QLocale::setDefault(QtLocale(language));
    return true;
}

} // namespace qk::ui
