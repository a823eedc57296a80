DORAR VEDA 2021-2022 stand-in: menu background image. Not a game file.
