#pragma once
// Interface languages. A dispatcher holds the active language (1 Portuguese,
// 2 Spanish, 3 English) and passes it to every translation component bound to
// it; a translation component holds, for one form, the texts of its captions
// and hints in each language and applies them when the language changes.
// The localizer holds the grid controls' own texts, loaded from an INI file
// with one section per language. Qt's own dialogs (file, print, standard
// buttons) follow the interface language through Qt's translation catalogues.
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

// One form's translations: "ComponentName.Caption" / "ComponentName.Hint"
// (or the form's own "Caption") → text per language (1-based).
class TsiLang {
public:
    explicit TsiLang(QWidget* form);
    ~TsiLang();

    void SetDispatcher(TsiLangDispatcher* dispatcher);
    TsiLangDispatcher* Dispatcher() const { return dispatcher_; }

    void Add(const std::string& property, std::vector<std::string> textsByLanguage);
    int ActiveLanguage() const { return active_; }
    // Applies one language's texts to the form's widgets and actions. A
    // language without a text for a property leaves it as it is.
    void Apply(int language);
    std::string Text(const std::string& property, int language) const;

private:
    QPointer<QWidget> form_;
    TsiLangDispatcher* dispatcher_ = nullptr;
    std::map<std::string, std::vector<std::string>> texts_;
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

// Makes Qt's own dialogs and buttons speak the interface language: loads the
// language's catalogue from Qt's translations folder (Debian's package
// qt6-translations-l10n) into one translator of the application, replacing the
// one installed before (by this library, another one or the host). Returns
// false, leaving Qt's texts as they were, when there is no application or the
// catalogue cannot be read.
bool InstallQtTranslations(int language);

} // namespace qk::ui
