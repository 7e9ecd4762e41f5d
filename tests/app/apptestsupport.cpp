/*
 * Writes generated saves to disk with a chosen modification time, reads them back as models, and
 * supplies fakes that the main window's page factory builds in place of real pages. Each fake
 * appends what it is asked to a shared PageLog and counts itself in alive while it exists. Tests
 * can therefore check both what the window asked and which pages a rebuild destroyed.
 */
#include "apptestsupport.h"

#include "dpers.h"
#include "characterfields.h"
#include "dsave.h"
#include "dvar.h"
#include "gametext.h"
#include "rinifile.h"
#include "shippedcatalogue.h"
#include "samplegen/filetime.h"
#include "samplegen/gamedata.h"
#include "vesksaveeditorapp.h"
#include "vesksaveeditordoc.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <stdexcept>

const char* const kAryanEastTitle = "Восточный район - 05.03.2024 - 14:07:09";

// The default format is set before the path, so every QSettings made with the default format uses
// the scratch folder instead of the user's real store.
IsolatedSettings::IsolatedSettings()
{
    CVeskSaveEditorApp::setIdentity(*QCoreApplication::instance());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(m_dir.path()));
}

void setFileTime(const std::string& path, int64_t mtime)
{
    if (!samplegen::setModifiedTime(path, mtime))
        throw std::runtime_error("cannot set the time of " + path);
}

void writeSaveFile(const std::string& path, uint64_t seed, int64_t mtime, const samplegen::DemoOptions& options)
{
    samplegen::DemoOptions o = options;
    if (!o.mapBytes)
        o.mapBytes = 64 * 1024;  // small maps keep the tests fast
    if (!samplegen::writeFile(path, samplegen::encode(samplegen::demoSave(seed, o)).bytes))
        throw std::runtime_error("cannot write " + path);
    // The time is set after the write, because writing the file leaves the current time on it.
    setFileTime(path, mtime);
}

samplegen::DemoOptions aryanEastOptions()
{
    samplegen::DemoOptions o;
    o.mapName = "lev_aryaneast.lvl";
    samplegen::SystemTime t;
    t.year = 2024, t.month = 3, t.day = 5, t.hour = 14, t.minute = 7, t.second = 9;
    o.savedAt = t;
    return o;
}

void editSomething(CVeskSaveEditorDoc& document)
{
    // This assumes the save has a character at index 0; endTyping follows the change, as when a
    // page's typing ends.
    dPers& pers = *document.save()->character(0);
    document.setCharacterField(pers, cfMoney, characterFieldValue(pers, cfMoney) + 1);
    document.endTyping();
}

std::unique_ptr<dSave> readModel(const std::string& path)
{
    // If LoadFile fails, the partly loaded model is destroyed along with the pointer and the
    // caller gets null.
    auto save = std::make_unique<dSave>(rPath(path.c_str()), 0);
    if (!save->LoadFile(shippedCatalogue()))
        return nullptr;
    return save;
}

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

int PageLog::count(const std::string& event) const
{
    // Only exact matches count: with events "init globals", "init globals" and "init locals",
    // count("init globals") is 2.
    return int(std::count(events.begin(), events.end(), event));
}

FakePage::FakePage(PageLog& l, std::string n, QWidget* parent) : QWidget(parent), log(l), name(std::move(n))
{
    // alive rises here and falls in the destructor, so it reads zero once every fake sharing this
    // log has been destroyed.
    ++log.alive;
}

FakePage::~FakePage()
{
    --log.alive;
}

void FakePage::initialUpdate()
{
    log.events.push_back("init " + name);
}

bool FakePage::showField(const char* key)
{
    log.events.push_back("field " + name + ":" + key);
    return true;
}

FakeLocationPage::FakeLocationPage(PageLog& l, std::string n, QWidget* parent)
    : QWidget(parent), log(l), name(std::move(n))
{
    ++log.alive;
}

FakeLocationPage::~FakeLocationPage()
{
    --log.alive;
}

void FakeLocationPage::initialUpdate()
{
    log.events.push_back("init " + name);
}

FakeVariablesPage::FakeVariablesPage(PageLog& l, std::string n, CEditingDocument& d, QWidget* parent)
    : QWidget(parent), log(l), name(std::move(n)), document(d)
{
    ++log.alive;
}

FakeVariablesPage::~FakeVariablesPage()
{
    --log.alive;
}

void FakeVariablesPage::initialUpdate()
{
    log.events.push_back("init " + name);
}

bool FakeVariablesPage::isCommandEnabled(Command command) const
{
    return std::find(enabled.begin(), enabled.end(), command) != enabled.end();
}

void FakeVariablesPage::runCommand(Command command)
{
    // A command outside the four cases is logged as "?".
    const char* word = "?";
    switch (command) {
    case addVariable: word = "add"; break;
    case deleteVariable: word = "delete"; break;
    case findVariable: word = "find"; break;
    case exportVariables: word = "export"; break;
    }
    log.events.push_back("run " + name + " " + word);
}

bool FakeVariablesPage::showVariable(const dVar* var)
{
    // A null variable is refused, and nothing is logged.
    if (!var)
        return false;
    log.events.push_back("show " + name + ":" + gameToQt(var->name).toStdString());
    return true;
}

CPageFactory FakePages::factory()
{
    CPageFactory f;
    // Each lambda captures this, so the FakePages object must outlive the factory it returns.
    f.pers = [this](dPers& pers, CEditingDocument&, QWidget* parent) -> CEditorPage* {
        auto* page = new FakePage(log, "pers:" + gameToQt(pers.name).toStdString(), parent);
        this->pers.push_back(page);
        return page;
    };
    f.restrictions = [this](dVarList&, CEditingDocument&, QWidget* parent) -> CEditorPage* {
        auto* page = new FakeLocationPage(log, "restrictions", parent);
        locations.push_back(page);
        return page;
    };
    f.city = [this](const rIniEntry& city, dVarList&, CEditingDocument&, QWidget* parent) -> CEditorPage* {
        const std::string key = city.c_str();
        // A skipped city gets no page, no log event and no entry in locations.
        if (std::find(skipCities.begin(), skipCities.end(), key) != skipCities.end())
            return nullptr;
        auto* page = new FakeLocationPage(log, "city:" + key, parent);
        locations.push_back(page);
        return page;
    };
    f.variables = [this](dVarList&, CEditingDocument& document, QWidget* parent) -> CVariablesPage* {
        // The name alternates with how many variables pages have been built so far: with 0 built
        // it is globals, with 1 locals, with 2 globals again. forget() resets that count.
        auto* page = new FakeVariablesPage(log, variables.size() % 2 == 0 ? "globals" : "locals", document, parent);
        variables.push_back(page);
        return page;
    };
    return f;
}

void FakePages::forget()
{
    // Only the recorded pointers are cleared; the pages and the log, alive included, are left as
    // they are.
    pers.clear();
    locations.clear();
    variables.clear();
}
