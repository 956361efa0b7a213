#pragma once
// Utility::File: a byte count as a short text with its unit; Utility::Const::FileNameSuffix: named
// file-name endings.
#include <cstdint>
#include <string>

namespace OrvoFramework::Utility {

class File {
 public:
  // The count shifted down by 1024 while it is above 1024, followed by its unit without a space:
  // 512B, 1024B, 1KB for 1025 to 2047, 1MB for 1049600. Zero and negative counts stay in bytes; the units
  // end at PB, so larger counts are written as that many PB.
  static std::string GetBytesSize(int64_t size);
};

class Const {
 public:
  struct FileNameSuffix {
    static constexpr const char* Json = ".json";
    static constexpr const char* Wav = ".wav";
    static constexpr const char* Mp3 = ".mp3";
    static constexpr const char* Xml = ".xml";
    static constexpr const char* Txt = ".txt";
    static constexpr const char* Log = ".log";
    static constexpr const char* CSharp = ".cs";
    static constexpr const char* Zip = ".zip";
    static constexpr const char* PNG = ".png";
    static constexpr const char* JPG = ".jpg";
    static constexpr const char* Binary = ".bytes";
    static constexpr const char* Config = ".config";
    static constexpr const char* DLL = ".dll";
    static constexpr const char* PDB = ".pdb";
    static constexpr const char* Asset = ".asset";
  };
};

}  // namespace OrvoFramework::Utility
