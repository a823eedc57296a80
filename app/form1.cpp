#include "app/form1.h"

#include "app/control_ids.h"
#include "install/install_command.h"
#include "resources/resource_ids.h"

#include <tuple>

TForm1* Form1 = nullptr;

namespace {

constexpr FormFrame kFrame{
    L"TForm1", "2. DORAR VEDA 2021-2022", 599, 235, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, true,
    {412, 176}};

using namespace form1_ids;

// The components in creation order: member, id, left, top, width x height, visible, tab stop, the kind's
// settings. Among the focusable ones this is also the tab order: FilesList, BitBtn1, BitBtn2, CestaEdit,
// StartEdit; the hidden two are never reached, so Tab cycles OK, Close, the folder edit.
const std::tuple kComponents{
    ComponentRow{&TForm1::FilesList, kFilesList, {288, 152, 100, 80}, false, true, {{"Dadi21_22.zip"}, 15}},
    ComponentRow{&TForm1::Image1, kImage1, {16, 16, 100, 100}, true, false, {IDR_PACK_PICTURE}},
    ComponentRow{&TForm1::BitBtn1, kBitBtn1, {88, 184, 75, 30}, true, true, {BitBtnKind::Ok}},
    ComponentRow{&TForm1::BitBtn2, kBitBtn2, {445, 184, 75, 30}, true, true, {BitBtnKind::Close}},
    ComponentRow{&TForm1::Label1, kLabel1, {56, 143, 18, 15}, true, false, {"Dir:"}},
    ComponentRow{&TForm1::CestaEdit, kCestaEdit, {88, 136, 432, 23}, true, true, {"H:\\Origin\\NHL 09"}},
    ComponentRow{&TForm1::SpeedButton1, kSpeedButton1, {528, 136, 23, 22}, true, false, {IDB_FOLDER_TREE, "Browse"}},
    ComponentRow{&TForm1::StartEdit, kStartEdit, {200, 192, 232, 23}, false, true, {kInstallScriptName}},
    ComponentRow{&TForm1::BCButton1, kBCButton1, {128, 16, 423, 100}, true, false, {"About Dorar Addons"}},
};

}  // namespace

TForm1::TForm1() : TForm(kFrame) {
  OnCreate = [this](TForm& sender) { FormCreate(sender); };
  BCButton1.OnClick = [this](TControl& sender) { BCButton1Click(sender); };
  BitBtn1.OnClick = [this](TControl& sender) { BitBtn1Click(sender); };
  FilesList.OnClick = [this](TControl& sender) { FilesListClick(sender); };
  SpeedButton1.OnClick = [this](TControl& sender) { SpeedButton1Click(sender); };
}

void TForm1::CreateComponents() {
  CreateFromTable(*this, kComponents);
  SetDefaultButton(&BitBtn1);
}

void TForm1::FilesListClick(TControl&) {}
