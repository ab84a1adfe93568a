/*
 * Checks how the interface changes language, from a form's own texts to Qt's standard buttons. A
 * dispatcher holds the active language, counted from 1, and passes each change to the TsiLang
 * components bound to it, which rewrite the texts of their form. TcxLocalizer works apart from
 * them: it reads one ini section per language, counts from 0 and translates by key once active.
 * The last test installs translators on the application object, which all tests in the program
 * share, so it deletes them at its end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolButton>
#include <QLocale>
#include <QTranslator>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include <QLabel>

#include "platform/ui/db_controls.h"
#include "platform/ui/translation.h"
#include "tests/support/test_dir.h"

using namespace qk::ui;

TEST(Translation, DispatcherPassesTheLanguageToBoundComponents) {
    QWidget form;
    form.setWindowTitle("Cadastro");
    auto* novo = new QToolButton(&form);
    novo->setObjectName("B_Novo");
    novo->setText("&Novo");
    TsiLangDispatcher dispatcher;
    EXPECT_EQ(dispatcher.ActiveLanguage(), 1);
    EXPECT_EQ(dispatcher.Languages(), (std::vector<std::string>{"Portuguese", "Spanish", "English"}));
    TsiLang lang(&form);
    // A key is the control's object name and a property; the bare "Caption" below stands for the
    // form itself. Language n takes entry n - 1 of the list, so 3 gives "&New".
    lang.Add("B_Novo.Caption", {"&Novo", "&Nuevo", "&New"});
    lang.Add("B_Novo.Hint", {"Novo registro", "", "New record"});
    lang.Add("Caption", {"Cadastro", "Registro", "Record"});
    lang.SetDispatcher(&dispatcher);
    dispatcher.SetActiveLanguage(3);
    EXPECT_EQ(novo->text().toStdString(), "&New");
    EXPECT_EQ(novo->toolTip().toStdString(), "New record");
    EXPECT_EQ(form.windowTitle().toStdString(), "Record");
    dispatcher.SetActiveLanguage(2);
    EXPECT_EQ(novo->text().toStdString(), "&Nuevo");
    EXPECT_EQ(novo->toolTip().toStdString(), "New record");   // no Spanish hint: left as it was
    dispatcher.SetActiveLanguage(7);                            // unknown language: nothing changes
    EXPECT_EQ(novo->text().toStdString(), "&Nuevo");
}

TEST(Translation, TextsAddedAfterBindingAndControlsMadeLaterFollowTheLanguage) {
    // A base form binds its component; its descendant adds texts and controls afterwards.
    TsiLangDispatcher dispatcher;
    // The language is chosen before the component is bound, so no later change will arrive to
    // translate the texts: adding them has to do it.
    dispatcher.SetActiveLanguage(3);
    QWidget form;
    form.setWindowTitle("Detalhes");
    TsiLang lang(&form);
    lang.SetDispatcher(&dispatcher);
    auto* rotulo = new QLabel("Família", &form);
    lang.Add("Caption", {"Detalhes", "Detalles", "Details"});
    EXPECT_EQ(form.windowTitle().toStdString(), "Details");   // applied when added
    // These entries are matched by the text shown, not by object name: the label has no name and
    // is found through "Família".
    lang.AddCaptions({{"Família", "Familia", "Family"}, {"Geral", "General", "General"}});
    EXPECT_EQ(rotulo->text().toStdString(), "Family");
    auto* tardio = new QPushButton("Geral", &form);   // made after its text was added
    auto* dado = new TDBText(&form);                   // data, not a caption
    // The same word as a caption in the table, so only the kind of control can keep it from
    // becoming "Family".
    dado->setText("Família");
    // The late button is checked only after the form has been shown and its pending events have
    // run.
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(tardio->text().toStdString(), "General");
    EXPECT_EQ(dado->text().toStdString(), "Família");
    dispatcher.SetActiveLanguage(2);
    // The label showed "Family" until now, so a further change must still find its entry though
    // the Portuguese text is no longer on screen.
    EXPECT_EQ(rotulo->text().toStdString(), "Familia");
    dispatcher.SetActiveLanguage(1);
    EXPECT_EQ(rotulo->text().toStdString(), "Família");
    EXPECT_EQ(form.windowTitle().toStdString(), "Detalhes");
    // The lookup starts from the English text and still finds the Spanish one; a text in no entry
    // gives an empty string.
    EXPECT_EQ(lang.CaptionText("Family", 2), "Familia");
    EXPECT_EQ(lang.CaptionText("Outro", 2), "");
}

TEST(Translation, ADispatcherThatGoesFirstLetsGoOfEveryBoundComponent) {
    // Forms still open when a library frees its data module: none keeps the
    // dispatcher, so their own destruction later touches nothing freed.
    for (int bound : {1, 2, 3, 5}) {
        // Declared before langs, so the form is destroyed after the components that were built on
        // it.
        QWidget form;
        std::vector<std::unique_ptr<TsiLang>> langs;
        auto dispatcher = std::make_unique<TsiLangDispatcher>();
        for (int i = 0; i < bound; ++i) {
            langs.push_back(std::make_unique<TsiLang>(&form));
            langs.back()->SetDispatcher(dispatcher.get());
        }
        // The dispatcher dies while its components are alive. Several counts are tried because a
        // list that shrinks while it is walked can skip entries, which a single component would
        // not show.
        dispatcher.reset();
        for (int i = 0; i < bound; ++i) EXPECT_EQ(langs[size_t(i)]->Dispatcher(), nullptr) << bound << " " << i;
    }
}

TEST(Translation, LocalizerUsesSecondLanguageOrTheLastOne) {
    const qk::testing::TestDir dir;
    const std::string path = dir.File("traducaodevexpress.ini");
    {
        // The inner block closes the stream, so the whole text is on disk before the localizer
        // reads it.
        std::ofstream f(path, std::ios::binary);
        f << "[English]\r\ncxSGridNone=None\r\n[Portugu\xEAs]\r\ncxSGridNone=Nenhum\r\n";   // Windows-1252 file
    }
    TcxLocalizer loc;
    loc.LoadFromFile(path);
    ASSERT_EQ(loc.LanguageNames().size(), 2u);
    // The byte EA in the file comes back as a UTF-8 "ê", so names are converted on loading.
    EXPECT_EQ(loc.LanguageNames()[1], "Português");
    loc.SetLanguageIndex(1);
    EXPECT_EQ(loc.Translate("cxSGridNone", "None"), "None");   // inactive: built-in text
    loc.SetActive(true);
    EXPECT_EQ(loc.Translate("cxSGridNone", "None"), "Nenhum");
    // A key missing from the file falls back to the text passed in.
    EXPECT_EQ(loc.Translate("cxSOther", "Other"), "Other");
    {
        std::ofstream f(path, std::ios::binary);
        f << "[Espa\xF1ol]\ncxSGridNone=Ninguno\n";
    }
    // Loading again replaces the earlier languages, while the localizer stays active: "Ninguno"
    // comes back with no second SetActive.
    loc.LoadFromFile(path);
    loc.SetLanguageIndex(1);   // a single language: the index stops at it
    EXPECT_EQ(loc.LanguageIndex(), 0);
    EXPECT_EQ(loc.Translate("cxSGridNone", "None"), "Ninguno");
    std::remove(path.c_str());
}

TEST(Translation, QtDialogsSpeakTheInterfaceLanguage) {
    struct Case {
        int language;
        const char* catalogue;
        const char* save;
        const char* cancel;
    } cases[] = {
        {1, "qtbase_pt_BR", "Salvar", "Cancelar"},
        {2, "qtbase_es", "Guardar", "Cancelar"},
        {3, "qtbase_en", "Save", "Cancel"},
        {0, "qtbase_pt_BR", "Salvar", "Cancelar"},   // a language the system does not know: Portuguese
        {7, "qtbase_pt_BR", "Salvar", "Cancelar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(QtCatalogue(c.language), c.catalogue);
        ASSERT_TRUE(InstallQtTranslations(c.language)) << "Qt's translations (qt6-translations-l10n) missing";
        // Qt's catalogue and the texts it lacks: one translator each, replaced at each change.
        EXPECT_EQ(qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
        EXPECT_EQ(qApp->findChildren<QTranslator*>("qk_qt_translations", Qt::FindDirectChildrenOnly).size(), 1);
        // QLocale() is the program's default locale, so installing a language must also change how
        // dates and numbers are written by default.
        EXPECT_EQ(QLocale().name().toStdString(), QtLocale(c.language).name().toStdString());
        QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        // Button texts may carry an & for the shortcut key, at a place that varies by language, so
        // it is removed before comparing.
        EXPECT_EQ(box.button(QDialogButtonBox::Save)->text().remove('&').toStdString(), c.save);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&').toStdString(), c.cancel);
    }
    // A QTranslator takes itself off the application when deleted. findChildren returned a
    // separate list, so deleting children during the loop does not disturb it, and the new box
    // falls back to "Save".
    for (QTranslator* t : qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly)) delete t;
    QDialogButtonBox box(QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text().remove('&').toStdString(), "Save");
}
