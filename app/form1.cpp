#include "app/form1.h"

#include "install/install_script.h"
#include "resources/resource_ids.h"

TForm1* Form1 = nullptr;

namespace {

constexpr FormFrame kFrame{
    L"TForm1", "2. DORAR VEDA 2021-2022", 599, 235, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
    true, {412, 176}};

// The components in creation order. Among the focusable ones this is also the tab order: FilesList, BitBtn1,
// BitBtn2, CestaEdit, StartEdit; the hidden two are never reached, so Tab cycles OK, Close, the folder edit.
struct ComponentRow {
  const char* name;
  TControl& (*member)(TForm1& form);
  ControlSettings settings;  // bounds as left, top, right, bottom
};

const ComponentRow kComponents[] = {
    {"FilesList", [](TForm1& f) -> TControl& { return f.FilesList; }, {{288, 152, 388, 232}, false, true, ""}},
    {"Image1", [](TForm1& f) -> TControl& { return f.Image1; }, {{16, 16, 116, 116}, true, false, ""}},
    {"BitBtn1", [](TForm1& f) -> TControl& { return f.BitBtn1; }, {{88, 184, 163, 214}, true, true, ""}},
    {"BitBtn2", [](TForm1& f) -> TControl& { return f.BitBtn2; }, {{445, 184, 520, 214}, true, true, ""}},
    {"Label1", [](TForm1& f) -> TControl& { return f.Label1; }, {{56, 143, 74, 158}, true, false, "Dir:"}},
    {"CestaEdit", [](TForm1& f) -> TControl& { return f.CestaEdit; },
     {{88, 136, 520, 159}, true, true, "H:\\Origin\\NHL 09"}},
    {"SpeedButton1", [](TForm1& f) -> TControl& { return f.SpeedButton1; }, {{528, 136, 551, 158}, true, false, ""}},
    {"StartEdit", [](TForm1& f) -> TControl& { return f.StartEdit; },
     {{200, 192, 432, 215}, false, true, kInstallScriptName}},
    {"BCButton1", [](TForm1& f) -> TControl& { return f.BCButton1; },
     {{128, 16, 551, 116}, true, false, "About Dorar Addons"}},
};

// Control identifiers start above the dialog manager's IDOK and IDCANCEL, so that Escape finds no button.
constexpr int kFirstControlId = 100;

}  // namespace

TForm1::TForm1()
    : TForm(kFrame), Image1(IDR_PACK_PICTURE), FilesList({"Dadi21_22.zip"}, 15), SpeedButton1(IDB_FOLDER_TREE) {
  OnCreate = [this](TForm& sender) { FormCreate(sender); };
  BCButton1.OnClick = [this](TControl& sender) { BCButton1Click(sender); };
  BitBtn1.OnClick = [this](TControl& sender) { BitBtn1Click(sender); };
  FilesList.OnClick = [this](TControl& sender) { FilesListClick(sender); };
  SpeedButton1.OnClick = [this](TControl& sender) { SpeedButton1Click(sender); };
}

void TForm1::CreateComponents() {
  int id = kFirstControlId;
  for (const ComponentRow& row : kComponents) row.member(*this).Create(*this, id++, row.settings);
  SetDefaultButton(&BitBtn1);
}

void TForm1::FilesListClick(TControl&) {}
