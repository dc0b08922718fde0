#pragma once
// Writing the records of an XML VTK document as XML text. Each record is one element; inside
// its parent it takes the name of the field that holds it ("Piece", "PointData", "Verts",
// ...). The document is the root element "VTKFile" alone, on one line.

#include <cstdint>
#include <string>
#include <vector>

#include "vtk/src/xml/records/vtk_file.hpp"
#include "vtk/src/xml/write/serializer.hpp"

namespace skelda::xml {

// Appends the document of `file` to `out`. The "type" attribute comes from data_set_type and
// the element from data_set, without comparing the two.
Written serialize(const VTKFile& file, std::string& out);
Written serialize(const VTKFile& file, std::vector<std::uint8_t>& out);
// The same, consuming `file`: each array's values are freed once their text is written
// (XmlSerializer::base64), so that the document and all the values are never held at once.
Written serialize(VTKFile&& file, std::vector<std::uint8_t>& out);

// The elements below the root, each written through an ElementBuilder named after the record;
// the records that hold arrays also by rvalue, consumed as they are written.
Written serialize(XmlSerializer& s, const Data& item);
Written serialize(XmlSerializer& s, Data&& item);
Written serialize(XmlSerializer& s, const DataArray& array);
Written serialize(XmlSerializer& s, DataArray&& array);
Written serialize(XmlSerializer& s, const PDataArray& array);
Written serialize(XmlSerializer& s, const AttributeData& data);
Written serialize(XmlSerializer& s, AttributeData&& data);
Written serialize(XmlSerializer& s, const PAttributeData& data);
Written serialize(XmlSerializer& s, const Points& points);
Written serialize(XmlSerializer& s, Points&& points);
Written serialize(XmlSerializer& s, const PPoints& points);
Written serialize(XmlSerializer& s, const Coordinates& coords);
Written serialize(XmlSerializer& s, Coordinates&& coords);
Written serialize(XmlSerializer& s, const PCoordinates& coords);
Written serialize(XmlSerializer& s, const Cells& cells);
Written serialize(XmlSerializer& s, Cells&& cells);
Written serialize(XmlSerializer& s, const Topo& topo);
Written serialize(XmlSerializer& s, Topo&& topo);
Written serialize(XmlSerializer& s, const Piece& piece);
Written serialize(XmlSerializer& s, Piece&& piece);
Written serialize(XmlSerializer& s, const PieceSource& piece);
Written serialize(XmlSerializer& s, const AppendedData& appended);
Written serialize(XmlSerializer& s, const ImageData& set);
Written serialize(XmlSerializer& s, ImageData&& set);
Written serialize(XmlSerializer& s, const Grid& set);
Written serialize(XmlSerializer& s, Grid&& set);
Written serialize(XmlSerializer& s, const Unstructured& set);
Written serialize(XmlSerializer& s, Unstructured&& set);
Written serialize(XmlSerializer& s, const PImageData& set);
Written serialize(XmlSerializer& s, const PRectilinearGrid& set);
Written serialize(XmlSerializer& s, const PStructuredGrid& set);
Written serialize(XmlSerializer& s, const PUnstructured& set);
// The record the data set holds.
Written serialize(XmlSerializer& s, const DataSet& set);
Written serialize(XmlSerializer& s, DataSet&& set);

}  // namespace skelda::xml
