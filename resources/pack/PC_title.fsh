DORAR VEDA 2021-2022 stand-in: title screen image. Not a game file.
