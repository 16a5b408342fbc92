# Starts the program offscreen with a home, settings and instance socket of its own in a
# fresh folder, COM1 on a device path that does not exist, and expects it to show its
# first frame and quit with 0. Never the user's settings, never a real serial port. The
# loader's trace shows that the file transfer library waits for a transfer.
#   cmake -DPROGRAM=<tolvane> -DFOLDER=<scratch folder> -P isolated_start.cmake
if(NOT PROGRAM OR NOT FOLDER)
  message(FATAL_ERROR "PROGRAM and FOLDER are required")
endif()
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}/home" "${FOLDER}/config/Corrant Controls")
set(settings "${FOLDER}/config/Corrant Controls/Tolvane.ini")
file(WRITE "${settings}" "[Comm]\nCOM1_Device=${FOLDER}/no-such-serial-device\n")

set(ENV{HOME} "${FOLDER}/home")
set(ENV{XDG_CONFIG_HOME} "${FOLDER}/config")
set(ENV{QT_QPA_PLATFORM} "offscreen")
set(ENV{TOLVANE_QUIT_AFTER_SHOW} "1")
set(ENV{TOLVANE_INSTANCE_SOCKET} "${FOLDER}/instance")
set(ENV{LD_DEBUG} "libs")
execute_process(COMMAND "${PROGRAM}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the program ended with ${rc}\n${out}\n${err}")
endif()
if(NOT out MATCHES "painted")
  message(FATAL_ERROR "the program did not say that its frame painted:\n${out}")
endif()
if(err MATCHES "libcurl")
  message(FATAL_ERROR "libcurl was loaded at start-up")
endif()
# The program read the settings it was given: the device line is still there.
file(READ "${settings}" after)
if(NOT after MATCHES "COM1_Device=")
  message(FATAL_ERROR "the settings file lost its device line:\n${after}")
endif()
