DORAR VEDA 2021-2022 stand-in: large logo image, team XXX. Not a game file.
