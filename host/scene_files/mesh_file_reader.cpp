/*
 * Hands the file to the importer and passes its count of dropped faces on for reporting only when
 * the import succeeded.
 */
#include "scene_files/mesh_file_reader.h"

#include "importers/import_messages.h"
#include "importers/mesh_file_import.h"

namespace XSI::host {

bool ReadMeshFile(const std::string& path, MeshData& mesh, std::string& error, std::vector<std::string>* filesRead) {
    size_t dropped = 0;
    if (!import::ImportMeshFile(path, mesh, dropped, error, filesRead)) return false;
    import::ReportDroppedFaces(path, dropped);
    return true;
}

}  // namespace XSI::host
