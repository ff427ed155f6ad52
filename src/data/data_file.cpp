#include "data/data_file.h"

namespace tellara {

void ScanDataFile() {
  recordCount = 0;
  recordCountAtStart = 0;
  dataFileEmpty = true;
}

void ResetDataFileState() {
  dataFileEmpty = true;
  recordCount = recordCountAtStart = 0;
  maxRecords = 1000;
}

}  // namespace tellara
