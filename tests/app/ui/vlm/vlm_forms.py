"""The parts of a Velmora project archive (".vlm") as the program's format is described:
pictures, page objects and the project XML, for the import tests' archives and the
fuzz target's seeds."""
import io

from PIL import Image, ImageDraw


def png(size, box):
    """A white picture with a black ellipse in the box."""
    picture = Image.new("RGB", size, "white")
    ImageDraw.Draw(picture).ellipse(box, fill="black")
    data = io.BytesIO()
    picture.save(data, "PNG", dpi=(72, 72))
    return data.getvalue()


def page_object(kind, **values):
    text = "".join("<%s>%s</%s>" % (k, v, k) for k, v in values.items())
    return '<pageObject type="%s">%s</pageObject>' % (kind, text)


def project(title, objects, root="project", page="page", max_w=2400, max_h=1800):
    return ("<?xml version='1.0' encoding='UTF-8'?>\n"
            "<%s><canvasWidth>600</canvasWidth><version>3.1</version><projectType>card</projectType>"
            "<maxOutputWidth>%s</maxOutputWidth><title>%s</title><maxOutputHeight>%s</maxOutputHeight>"
            '<category name="Front" enabled="true" overlay="false"><pageTransition>fade</pageTransition>'
            '<%s name="One" enabled="TRUE" overlay="false">%s</%s></category></%s>'
            % (root, max_w, title, max_h, page, "".join(objects), page, root))
