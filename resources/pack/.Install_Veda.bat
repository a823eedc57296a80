@echo off
rem Stand-in for the install script of the DORAR VEDA 2021-2022 pack.
rem It changes nothing in the game: run in the game folder, it checks that the folder holds what the
rem real script needs, tells the player what it found, keeps a log beside it and then deletes itself.
rem The folder and the paths found are printed through FOR variables, which the command line does not parse
rem again, so that characters such as & or ! in them are printed as they are, neither run nor dropped.
setlocal EnableExtensions DisableDelayedExpansion
set "LOG=%CD%\Install_Veda.log"
set missing=0

echo DORAR VEDA 2021-2022 - stand-in install script
echo This copy of the pack is a stand-in. It does not change your game.
echo It only checks this folder for what the real pack needs:
for %%D in ("%CD%") do echo   %%~D
echo.
>"%LOG%" echo DORAR VEDA 2021-2022 stand-in install script
for %%D in ("%CD%") do >>"%LOG%" echo Game folder: %%~D

call :tool ImpBIG
call :tool genbhnhl
for %%F in (fe\local.viv fe\bgapt.viv fe\pnapt.viv fe\gameapt.viv fe\tlogoapt.viv gamedata\misc.viv) do call :archive %%F
for %%F in (preload\fboot.viv preload\fmisc.viv preload\czone.viv preload\gmisc.viv preload\fapt.viv) do call :archive %%F
for %%F in (preload\gloadscr.viv preload\faudio.viv preload\gaudio.viv preload\gaudiofa.viv) do call :archive %%F

echo.
if %missing%==0 goto all_found
echo %missing% of the things the pack needs are missing, so the real pack could not be installed here.
echo Check that this is the NHL 09 game folder and that ImpBIG and genbhnhl are at hand.
>>"%LOG%" echo Result: %missing% missing
goto done
:all_found
echo Everything the pack needs is here. Nothing was changed.
>>"%LOG%" echo Result: everything found
:done
echo This check is written down in Install_Veda.log in this folder.
echo.
pause
del "%~f0" & exit /b

rem Looks for a command-line tool in this folder, then on the search path.
:tool
set "found="
if exist "%~1.exe" set "found=in this folder"
if not defined found for %%P in ("%~1.exe") do set "found=%%~$PATH:P"
if not defined found goto tool_missing
for %%P in ("%found%") do echo   found:    tool %~1 - %%~P
for %%P in ("%found%") do >>"%LOG%" echo found: tool %~1 - %%~P
goto :eof
:tool_missing
echo   MISSING:  tool %~1 - put %~1.exe into this folder or into a folder on the search path
>>"%LOG%" echo missing: tool %~1
set /a missing+=1
goto :eof

rem Looks for one of the game's archives that the real script changes.
:archive
if not exist "%~1" goto archive_missing
echo   found:    game archive %~1
>>"%LOG%" echo found: game archive %~1
goto :eof
:archive_missing
echo   MISSING:  game archive %~1
>>"%LOG%" echo missing: game archive %~1
set /a missing+=1
goto :eof
