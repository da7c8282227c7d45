# Writes a text file for Windows' Notepad: the input as it is, in UTF-8 with a byte-order mark
# and with CRLF line ends.
# Run as: cmake -DINPUT=... -DOUTPUT=... -P windows_text.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE "${OUTPUT}" "${bom}${text}")
