DORAR VEDA 2021-2022 stand-in: boot screen image. Not a game file.
