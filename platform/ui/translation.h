#pragma once
// Interface languages. A dispatcher holds the active language (1 Portuguese,
// 2 Spanish, 3 English) and passes it to every translation component bound to
// it; a translation component holds, for one form, the texts of its captions
// and hints in each language and applies them when the language changes.
// The localizer holds the grid controls' own texts, loaded from an INI file
// with one section per language. Qt's own dialogs (file, print, standard
// buttons) follow the interface language through Qt's translation catalogues.
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace qk::ui {

class TsiLang;

class TsiLangDispatcher {
public:
    TsiLangDispatcher();
    ~TsiLangDispatcher();

    const std::vector<std::string>& Languages() const { return languages_; }
    int ActiveLanguage() const { return active_; }
    // Any number is taken; components apply only the languages they know.
    void SetActiveLanguage(int language);

    void Bind(TsiLang* component);
    void Unbind(TsiLang* component);

private:
    std::vector<std::string> languages_{"Portuguese", "Spanish", "English"};
    int active_ = 1;
    std::vector<TsiLang*> components_;
};

// One form's translations, in two tables:
// - by property: "ComponentName.Caption" / "ComponentName.Hint" (or the
//   form's own "Caption") → text per language (1-based);
// - by caption: one row per text that the form shows (its title, labels,
//   buttons, boxes, tabs, menu items, grid titles, hints), the row holding
//   the text in each language; a caption equal to any text of a row takes
//   the row's text in the language applied.
// The texts follow the language whenever it changes, when a text is added to
// a component already bound (a descendant form adds its own after its base
// bound the component), and each time the form is shown (for controls made
// after their text was added). A language without a text leaves the caption
// as it is.
//
//   siLang->AddCaptions({{"Família", "Familia", "Family"}, {"Geral", "General", "General"}});
class TsiLang {
public:
    explicit TsiLang(QWidget* form);
    ~TsiLang();

    void SetDispatcher(TsiLangDispatcher* dispatcher);
    TsiLangDispatcher* Dispatcher() const { return dispatcher_; }

    void Add(const std::string& property, std::vector<std::string> textsByLanguage);
    using CaptionRow = std::vector<std::string>;   // the caption in each language, 1-based
    void AddCaptions(const std::vector<CaptionRow>& rows);
    int ActiveLanguage() const { return active_; }
    // Applies one language's texts to the form's widgets and actions.
    void Apply(int language);
    std::string Text(const std::string& property, int language) const;
    // The caption's text in a language, when a row holds the caption (in any
    // language) and has a text in that one; else empty.
    std::string CaptionText(const std::string& caption, int language) const;

private:
    class ShowWatcher;
    void ApplyProperty(const std::string& property, const std::vector<std::string>& texts, int language);
    void ApplyCaptions(int language);
    bool Bound() const { return dispatcher_ != nullptr; }

    QPointer<QWidget> form_;
    TsiLangDispatcher* dispatcher_ = nullptr;
    std::map<std::string, std::vector<std::string>> texts_;
    std::vector<CaptionRow> captions_;
    std::map<std::string, size_t> captionIndex_;   // any language's text → row
    QPointer<QObject> watcher_;
    int active_ = 1;
};

// The grid controls' texts from "traducaodevexpress.ini".
class TcxLocalizer {
public:
    // Loads the file; throws qk::Exception when it exists but cannot be read.
    void LoadFromFile(const std::string& path);
    const std::vector<std::string>& LanguageNames() const { return languageNames_; }
    // Index into LanguageNames, counted from 0; limited to the last language.
    void SetLanguageIndex(int index);
    int LanguageIndex() const { return index_; }
    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    // The text of a resource string in the chosen language, or the built-in text.
    std::string Translate(const std::string& name, const std::string& builtIn) const;

private:
    std::vector<std::string> languageNames_;
    std::vector<std::map<std::string, std::string>> sections_;
    int index_ = 0;
    bool active_ = false;
};

// The base name of Qt's catalogue for an interface language: 1 (and any
// language the system does not know) "qtbase_pt_BR", 2 "qtbase_es",
// 3 "qtbase_en".
std::string QtCatalogue(int language);

// The locale of an interface language: 1 (and any language the system does
// not know) pt_BR, 2 es_ES, 3 en_US.
QLocale QtLocale(int language);

// Makes Qt's own dialogs and buttons speak the interface language: loads the
// language's catalogue from Qt's translations folder (Debian's package
// qt6-translations-l10n) into one translator of the application, replacing the
// one installed before (by this library, another one or the host), adds the
// few texts of Qt's file dialogs that the catalogues lack ("Folder" and the
// like), and makes the language's locale the default one, so that dates,
// month names and file types in Qt's widgets follow it too. Returns false,
// leaving Qt's texts as they were, when there is no application or the
// catalogue cannot be read.
bool InstallQtTranslations(int language);

} // namespace qk::ui
